#include "app/date_time_picker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QWheelEvent>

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

bool TDateTimePicker::NamesNoDay(const QString &text) const {
    const QList<DigitRun> runs = DigitRuns(text);
    if (runs.size() != 3 || sectionCount() != 3) return false;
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
                if (runs[i].digits.size() == 3) return false;  // still being typed
                year = value < 100 ? FullYear(value) : value;
                break;
            default:
                return false;
        }
    }
    // Parts each possible, but not together.
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 100 &&
           !QDate(year, month, day).isValid();
}

QString TDateTimePicker::RefusedText() const {
    const QString text = lineEdit()->text();
    return NamesNoDay(text) ? text : QString();
}

QValidator::State TDateTimePicker::validate(QString &input, int &pos) const {
    // Checked before the date edit's own reading, which would make 31/02 the
    // 28th without a word.
    if (NamesNoDay(input)) return QValidator::Intermediate;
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
    if (NamesNoDay(input)) return;
    QDateEdit::fixup(input);
}

void TDateTimePicker::CommitTypedText() {
    TakeWholeYear();
    if (!RefusedText().isEmpty()) return;
    interpretText();
}

void TDateTimePicker::CheckTypedDate(const QString &name) const {
    const QString refused = RefusedText();
    if (refused.isEmpty()) return;
    throw Exception(QStringLiteral("%1: %2 não é uma data que existe; corrija o dia ou o mês.")
                        .arg(name, refused)
                        .toStdString());
}

void TDateTimePicker::ShowRefusal() {
    const QString refused = RefusedText();
    QPalette colours = lineEdit()->palette();
    colours.setColor(QPalette::Text, refused.isEmpty() ? palette().color(QPalette::Text) : QColor(Qt::red));
    lineEdit()->setPalette(colours);
    const QString why = refused.isEmpty() ? QString() : QStringLiteral("%1 não existe.").arg(refused);
    setToolTip(why);
    setAccessibleDescription(why);
}

void TDateTimePicker::focusOutEvent(QFocusEvent *event) {
    TakeWholeYear();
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
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!typed) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) TakeWholeYear();
        movedOnByDigit_ = false;
        QDateEdit::keyPressEvent(event);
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
    if (!movedOnByDigit_) SelectNextSection();
    movedOnByDigit_ = false;
    event->accept();
}

void TDateTimePicker::focusInEvent(QFocusEvent *event) {
    movedOnByDigit_ = false;
    QDateEdit::focusInEvent(event);
}

void TDateTimePicker::mousePressEvent(QMouseEvent *event) {
    movedOnByDigit_ = false;
    QDateEdit::mousePressEvent(event);
}

void TDateTimePicker::SelectNextSection() {
    if (!NamesNoDay(lineEdit()->text())) {
        const int next = currentSectionIndex() + 1;
        if (next >= sectionCount()) return;
        setCurrentSectionIndex(next);
        setSelectedSection(currentSection());
        return;
    }
    // Selected in the text itself: the date edit's own way would first put
    // back its last good date over a day that does not exist.
    const QList<DigitRun> runs = DigitRuns(lineEdit()->text());
    const int cursor =
        lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
    int current = 0;
    for (int i = 0; i < runs.size(); ++i)
        if (cursor >= runs[i].start) current = i;
    const int next = current + 1;
    if (next >= runs.size() || next >= sectionCount()) return;
    lineEdit()->setSelection(runs[next].start, runs[next].digits.size());
}

void TDateTimePicker::ApplyLocaleFormat() {
    setDisplayFormat(ShortDateFormat(QLocale::system()));
}
