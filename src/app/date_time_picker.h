#pragma once

#include <QDateEdit>

#include "db/date_time.h"

// A date picker that holds a whole date-time but shows only its date, in the
// locale's short format, with a drop-down month calendar and no limits.
// Changing the date keeps the time of day it holds. Typing a separator (or
// any other character that is no digit) goes on to the next part of the
// date, as in "5/12/2026"; only Tab and Shift+Tab leave the picker.
// A click selects the part under the pointer, so that typing replaces it. A
// year typed with one or two digits reads as the Windows picker reads it:
// 50 to 99 as 19xx, 00 to 49 as 20xx. A date that does not exist (31/02/2026)
// is never turned into another: its text stays, in red, and the picker
// refuses it (TypedDateError) until it is mended. The wheel changes the date
// only while the picker has the focus.
class TDateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget *parent = nullptr);

    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);

    // The text typed, when it names a day that does not exist; else empty.
    QString RefusedText() const;
    // Takes the text typed so far as the date (as leaving the picker does);
    // a date that does not exist stays refused.
    void CommitTypedText();
    // Throws, naming the picker, while the text names a date that does not exist.
    void CheckTypedDate(const QString &name) const;

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyLocaleFormat();
    void SelectNextSection();
    void SelectSectionAt(int cursorPosition);
    // Day, month and year each possible but no day together (31/02/2026).
    bool NamesNoDay(const QString &text) const;
    // The text with a one- or two-digit year made whole (27 -> 2027).
    QString WithWholeYear(QString text) const;
    void TakeWholeYear();
    void ShowRefusal();

    // The last digit typed filled its part and moved on by itself, so a
    // separator typed next belongs to that part and moves no further.
    bool movedOnByDigit_ = false;

    QTime timeOfDay_{0, 0};
};
