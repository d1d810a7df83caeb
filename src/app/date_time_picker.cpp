#include "app/date_time_picker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <algorithm>

#include "audit/date_time_text.h"
#include "calc/exception.h"

namespace {

// The runs of digits of a date's text and where each starts.
struct DigitRun {
    int start = 0;
    QString digits;
};

QList<DigitRun> DigitRuns(const QString &text) {
    QList<DigitRun> runs;
    for (int i = 0; i < text.size(); ++i) {
        if (!text.at(i).isDigit()) continue;
        if (i == 0 || !text.at(i - 1).isDigit()) runs.append({i, QString()});
        runs.last().digits += text.at(i);
    }
    return runs;
}

// The year of a one- or two-digit year text, as the Windows picker reads it.
int FullYear(int shortYear) {
    return shortYear >= 50 ? 1900 + shortYear : 2000 + shortYear;
}

QString YearOutOfRangeText(const QString &name, const QString &text) {
    return QStringLiteral("%1: o ano de %2 está fora de %3 a %4; corrija o ano.")
        .arg(name, text)
        .arg(TDateTimePicker::kFirstYear)
        .arg(TDateTimePicker::kLastYear);
}

}  // namespace

TDateTimePicker::TDateTimePicker(QWidget *parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    // The widest range a date edit takes: in effect no limits.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    // Focus from a click or Tab, never from the wheel passing over it.
    setFocusPolicy(Qt::StrongFocus);
    ApplyLocaleFormat();
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TDateTimePicker::ShowRefusal);
}

TDateTimePicker::Refusal TDateTimePicker::RefusalOf(const QString &text) const {
    const QList<DigitRun> runs = DigitRuns(text);
    if (runs.size() != 3 || sectionCount() != 3) return Refusal::None;
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const int value = runs[i].digits.toInt();
        switch (sectionAt(i)) {
            case DaySection:
                day = value;
                break;
            case MonthSection:
                month = value;
                break;
            case YearSection:
                if (runs[i].digits.size() == 3 && typing_) return Refusal::None;  // still being typed
                year = runs[i].digits.size() <= 2 ? FullYear(value) : value;
                break;
            default:
                return Refusal::None;
        }
    }
    if (day < 1 || day > 31 || month < 1 || month > 12) return Refusal::None;
    if (year < kFirstYear || year > kLastYear) return Refusal::YearOutOfRange;
    // Parts each possible, but not together.
    return QDate(year, month, day).isValid() ? Refusal::None : Refusal::NoSuchDay;
}

QString TDateTimePicker::RefusedText() const {
    const QString text = lineEdit()->text();
    return RefusalOf(text) != Refusal::None ? text : QString();
}

QValidator::State TDateTimePicker::validate(QString &input, int &pos) const {
    // Checked before the date edit's own reading, which would make 31/02 the
    // 28th without a word.
    if (RefusalOf(input) != Refusal::None) return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

QString TDateTimePicker::WithWholeYear(QString text) const {
    const QList<DigitRun> runs = DigitRuns(text);
    if (runs.size() != 3 || sectionCount() != 3) return text;
    for (int i = 2; i >= 0; --i) {
        // Also "0000", which the date edit makes of "00": no year before 100 is a station's.
        if (sectionAt(i) != YearSection || runs[i].digits.size() == 3 || runs[i].digits.toInt() >= 100)
            continue;
        text.replace(runs[i].start, runs[i].digits.size(), QString::number(FullYear(runs[i].digits.toInt())));
    }
    return text;
}

void TDateTimePicker::TakeWholeYear() {
    // A year of one or two digits becomes a whole one before the date edit
    // reads the text (it would throw the short year away).
    const QString whole = WithWholeYear(lineEdit()->text());
    if (whole != lineEdit()->text()) lineEdit()->setText(whole);
}

void TDateTimePicker::fixup(QString &input) const {
    // A date that does not exist stays as typed, never made another.
    input = WithWholeYear(input);
    if (RefusalOf(input) != Refusal::None) return;
    QDateEdit::fixup(input);
}

void TDateTimePicker::CommitTypedText() {
    typing_ = false;
    TakeWholeYear();
    ShowRefusal();
    if (!RefusedText().isEmpty()) return;
    interpretText();
}

void TDateTimePicker::CheckTypedDate(const QString &name) const {
    const QString text = lineEdit()->text();
    switch (RefusalOf(text)) {
        case Refusal::NoSuchDay:
            throw Exception(QStringLiteral("%1: %2 não é uma data que existe; corrija o dia ou o mês.")
                                .arg(name, text)
                                .toStdString());
        case Refusal::YearOutOfRange:
            throw Exception(YearOutOfRangeText(name, text).toStdString());
        case Refusal::None:
            break;
    }
    // Also a date reached another way than by typing (the calendar, the wheel).
    if (date().year() < kFirstYear || date().year() > kLastYear)
        throw Exception(YearOutOfRangeText(name, text).toStdString());
}

void TDateTimePicker::ShowRefusal() {
    const QString text = lineEdit()->text();
    const Refusal refusal = RefusalOf(text);
    QPalette colours = lineEdit()->palette();
    colours.setColor(QPalette::Text,
                     refusal == Refusal::None ? palette().color(QPalette::Text) : QColor(Qt::red));
    lineEdit()->setPalette(colours);
    QString why;
    if (refusal == Refusal::NoSuchDay) why = QStringLiteral("%1 não existe.").arg(text);
    if (refusal == Refusal::YearOutOfRange)
        why = QStringLiteral("O ano de %1 está fora de %2 a %3.").arg(text).arg(kFirstYear).arg(kLastYear);
    setToolTip(why);
    setAccessibleDescription(why);
}

void TDateTimePicker::focusOutEvent(QFocusEvent *event) {
    typing_ = false;
    typedRun_.clear();
    TakeWholeYear();
    ShowRefusal();
    if (RefusedText().isEmpty()) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    // The date edit would put its last good date back: the text the user
    // typed stays, marked, so that nothing silently becomes another date.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

void TDateTimePicker::wheelEvent(QWheelEvent *event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QDateEdit::wheelEvent(event);
}

bool TDateTimePicker::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        SelectSectionAt(lineEdit()->cursorPosition());
        movedOnByDigit_ = false;
        typedRun_.clear();
    }
    return QDateEdit::eventFilter(watched, event);
}

void TDateTimePicker::SelectSectionAt(int cursorPosition) {
    // The part of the date whose digits the cursor stands in or after.
    const QList<DigitRun> runs = DigitRuns(lineEdit()->text());
    if (runs.isEmpty()) return;
    int index = 0;
    for (int i = 0; i < runs.size(); ++i)
        if (cursorPosition >= runs[i].start) index = i;
    if (index >= sectionCount()) return;
    lineEdit()->setSelection(runs[index].start, runs[index].digits.size());
}

TDateTime TDateTimePicker::DateTime() const {
    const TDateTime day = EncodeDate(date());
    const TDateTime time = EncodeTime(timeOfDay_);
    // Before day zero the time of day still counts forward from midnight.
    return day >= 0 ? day + time : day - time;
}

void TDateTimePicker::SetDateTime(TDateTime value) {
    timeOfDay_ = TimeOf(value);
    setDate(DateOf(value));
}

void TDateTimePicker::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LocaleChange) ApplyLocaleFormat();
    QDateEdit::changeEvent(event);
}

bool TDateTimePicker::focusNextPrevChild(bool next) {
    // Tab goes to the next control, not to the next part of the date.
    return QWidget::focusNextPrevChild(next);
}

void TDateTimePicker::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier)) {
        OpenCalendar();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && modifiers == Qt::NoModifier) {
        // From part to part, as the Windows picker moves, not by character.
        SelectSectionBy(event->key() == Qt::Key_Left ? -1 : 1);
        movedOnByDigit_ = false;
        typedRun_.clear();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && !(modifiers & ~Qt::ShiftModifier);
    if (!typed) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            typing_ = false;
            TakeWholeYear();
            ShowRefusal();
        }
        movedOnByDigit_ = false;
        typedRun_.clear();
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (typedRun_.isEmpty()) {
        // Over a selection of several parts (Ctrl+A) typing starts at the first of them.
        const QString selected = lineEdit()->selectedText();
        if (std::any_of(selected.cbegin(), selected.cend(), [](QChar c) { return !c.isDigit(); }))
            SelectSectionAt(lineEdit()->selectionStart());
        runStartSection_ = SectionIndexInText();
    }
    typing_ = true;
    if (TypedPastTheLastPart(text.at(0))) {
        event->accept();
        return;
    }
    if (text.at(0).isDigit()) {
        const int sectionBefore = currentSectionIndex();
        QDateEdit::keyPressEvent(event);
        movedOnByDigit_ = currentSectionIndex() != sectionBefore;
        return;
    }
    // The date edit moves on to the next part through focusNextPrevChild,
    // which here leaves the picker (for Tab): so the picker moves on itself.
    if (!movedOnByDigit_) SelectSectionBy(1);
    movedOnByDigit_ = false;
    event->accept();
}

bool TDateTimePicker::TypedPastTheLastPart(QChar typed) {
    typedRun_ += typed;
    if (replaying_ || typed.isDigit() || runStartSection_ == 0) return false;
    const qsizetype separators =
        std::count_if(typedRun_.cbegin(), typedRun_.cend(), [](QChar c) { return !c.isDigit(); });
    if (runStartSection_ + separators < sectionCount()) return false;
    // A whole date typed from a later part (Shift+Tab into the year, then
    // 01/12/2026): taken as typed, from the first part.
    const QString run = typedRun_;
    typedRun_.clear();
    runStartSection_ = 0;
    movedOnByDigit_ = false;
    setCurrentSectionIndex(0);
    setSelectedSection(currentSection());
    replaying_ = true;
    for (QChar c : run) {
        QKeyEvent key(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Slash,
                      Qt::NoModifier, QString(c));
        keyPressEvent(&key);
    }
    replaying_ = false;
    return true;
}

void TDateTimePicker::focusInEvent(QFocusEvent *event) {
    movedOnByDigit_ = false;
    typedRun_.clear();
    QDateEdit::focusInEvent(event);
    // Reached by Tab or by Shift+Tab, the picker starts at its first part, so
    // that a date typed at once is taken whole.
    if (event->reason() == Qt::BacktabFocusReason && sectionCount() > 0 && RefusedText().isEmpty()) {
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
}

void TDateTimePicker::mousePressEvent(QMouseEvent *event) {
    movedOnByDigit_ = false;
    typedRun_.clear();
    QDateEdit::mousePressEvent(event);
}

void TDateTimePicker::OpenCalendar() {
    // The date edit opens its calendar from a press on its drop-down button only.
    QStyleOptionComboBox button;
    button.initFrom(this);
    button.editable = true;
    button.frame = true;
    button.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &button, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = QPointF(arrow.center());
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

int TDateTimePicker::SectionIndexInText() const {
    const QList<DigitRun> runs = DigitRuns(lineEdit()->text());
    const int cursor =
        lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
    int current = 0;
    for (int i = 0; i < runs.size(); ++i)
        if (cursor >= runs[i].start) current = i;
    return current;
}

void TDateTimePicker::SelectSectionBy(int step) {
    // Selected in the text itself: the date edit's own way would first put
    // back its last good date over a date it refuses.
    const QList<DigitRun> runs = DigitRuns(lineEdit()->text());
    const int next = SectionIndexInText() + step;
    if (next < 0 || next >= runs.size() || next >= sectionCount()) return;
    if (RefusedText().isEmpty()) {
        setCurrentSectionIndex(next);
        setSelectedSection(currentSection());
        return;
    }
    lineEdit()->setSelection(runs[next].start, runs[next].digits.size());
}

void TDateTimePicker::ApplyLocaleFormat() {
    setDisplayFormat(ShortDateFormat(QLocale::system()));
}
