#pragma once

#include <QDateEdit>

#include "db/date_time.h"

// A date picker that holds a whole date-time but shows only its date, in the
// locale's short format, with a drop-down month calendar and no limits.
// Changing the date keeps the time of day it holds. Typing a separator (or
// any other character that is no digit) goes on to the next part of the
// date, as in "5/12/2026"; only Tab and Shift+Tab leave the picker.
// A click selects the part under the pointer, so that typing replaces it;
// Left and Right select the part before or after. Typing over a selection of
// more than one part (Ctrl+A) starts at its first part, and so does the picker
// reached by Tab or Shift+Tab; a whole date typed from a later part (more
// separators than parts are left) is taken from the first part, as typed. A
// year typed with one or two digits reads as the Windows picker reads it:
// 50 to 99 as 19xx, 00 to 49 as 20xx. A date that does not exist (31/02/2026)
// or whose year lies outside 1900 to 2100 is never turned into another: its
// text stays, in red, and the picker refuses it (CheckTypedDate) until it is
// mended. F4 and Alt+Down open the calendar. The wheel changes the date only
// while the picker has the focus.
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
    // Throws, naming the picker, while the text names a date that does not
    // exist or the date's year lies outside kFirstYear to kLastYear.
    void CheckTypedDate(const QString &name) const;
    // Drops the month calendar down, as its button does.
    void OpenCalendar();

    // The years a station's sale can have; any other typed is refused.
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2100;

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
    // Why a text is refused: a day that does not exist, or a year out of range.
    enum class Refusal { None, NoSuchDay, YearOutOfRange };

    void ApplyLocaleFormat();
    // Selects the part `step` parts after (or before) the current one.
    void SelectSectionBy(int step);
    void SelectSectionAt(int cursorPosition);
    // The index of the part the selection (or the cursor) starts in.
    int SectionIndexInText() const;
    // Day, month and year each possible but no day together (31/02/2026), or
    // a whole year out of range. A three-digit year counts as still being
    // typed while the picker is being typed into.
    Refusal RefusalOf(const QString &text) const;
    // A typed character of a run that began in a later part and holds more
    // separators than parts were left: the run is typed again from the first part.
    bool TypedPastTheLastPart(QChar typed);
    // The text with a one- or two-digit year made whole (27 -> 2027).
    QString WithWholeYear(QString text) const;
    void TakeWholeYear();
    void ShowRefusal();

    // The last digit typed filled its part and moved on by itself, so a
    // separator typed next belongs to that part and moves no further.
    bool movedOnByDigit_ = false;
    // Characters typed since the last click, focus or navigation key, and
    // the part they began in.
    QString typedRun_;
    int runStartSection_ = 0;
    bool replaying_ = false;
    // Typing goes on: a three-digit year is not yet refused.
    bool typing_ = false;

    QTime timeOfDay_{0, 0};
};
