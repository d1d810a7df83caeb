#pragma once

#include <QDateEdit>

#include "db/date_time.h"

// A date picker that holds a whole date-time but shows only its date, in the
// locale's short format, with a drop-down month calendar and no limits.
// Changing the date keeps the time of day it holds.
class TDateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget *parent = nullptr);

    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);

protected:
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void ApplyLocaleFormat();

    QTime timeOfDay_{0, 0};
};
