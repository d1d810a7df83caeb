#pragma once

#include <QDateEdit>

#include "db/date_time.h"

// A date picker that holds a whole date-time but shows only its date, in the
// locale's short format, with a drop-down month calendar and no limits.
// Changing the date keeps the time of day it holds. Typing a separator (or
// any other character that is no digit) goes on to the next part of the
// date, as in "5/12/2026"; only Tab and Shift+Tab leave the picker.
class TDateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget *parent = nullptr);

    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);

protected:
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void ApplyLocaleFormat();
    void SelectNextSection();

    // The last digit typed filled its part and moved on by itself, so a
    // separator typed next belongs to that part and moves no further.
    bool movedOnByDigit_ = false;

    QTime timeOfDay_{0, 0};
};
