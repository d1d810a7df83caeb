#include "app/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProxyStyle>
#include <QWheelEvent>
#include <cstdint>
#include <limits>

#include "calc/decimal_integer.h"

namespace {

constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;

// The arrows repeat first after 400 ms, then every 100 ms.
class RepeatDelayStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_SpinBox_ClickAutoRepeatThreshold) return kRepeatDelayMs;
        if (hint == SH_SpinBox_ClickAutoRepeatRate) return kRepeatIntervalMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style for every spin box, living as long as the application.
QStyle *SpinRepeatStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new RepeatDelayStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget *parent) : QAbstractSpinBox(parent) {
    setStyle(SpinRepeatStyle());
    setAccelerated(false);
    setCorrectionMode(CorrectToPreviousValue);
    lineEdit()->setText(QStringLiteral("0"));
    // Focus from a click or Tab, never from the wheel passing over it.
    setFocusPolicy(Qt::StrongFocus);
}

void TSpinEdit::wheelEvent(QWheelEvent *event) {
    // The wheel steps the nozzle only while the box has the focus: passing
    // over it on the way down the window changes nothing.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QAbstractSpinBox::wheelEvent(event);
}

int TSpinEdit::ReadInteger(const QString &text) {
    const QStringView view(text);
    return ReadDecimalInt32(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())))
        .value_or(0);
}

int TSpinEdit::Value() const {
    return ReadInteger(text());
}

void TSpinEdit::SetValue(int value) {
    SetText(QString::number(value));
}

void TSpinEdit::SetText(const QString &text) {
    lineEdit()->setText(text);
}

void TSpinEdit::stepBy(int steps) {
    // 64-bit, so that a step past the 32-bit range gives a text that reads 0
    // rather than wrapping around.
    lineEdit()->setText(QString::number(std::int64_t{Value()} + steps));
}

QValidator::State TSpinEdit::validate(QString &, int &) const {
    return QValidator::Acceptable;  // any text may stand; it reads 0 when not a number
}

void TSpinEdit::fixup(QString &) const {}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

bool TSpinEdit::AcceptsTypedText(const QString &typed) const {
    const QString decimalPoint = QLocale::system().decimalPoint();
    for (const QChar c : typed) {
        if (c == u'\r' || c == u'\n') return false;
        if (c.category() == QChar::Other_Control)
            continue;  // control keys: Backspace, Ctrl+V, Delete (DEL on X11), ...
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || QString(c) == decimalPoint) continue;
        return false;
    }
    return true;
}

void TSpinEdit::Refuse(QKeyEvent *event) {
    event->accept();
    QApplication::beep();
    emit KeyRefused();
}

void TSpinEdit::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Refuse(event);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            event->accept();  // the box steps with the arrows only
            return;
        default:
            break;
    }
    // The line edit types no text with Ctrl (or Ctrl+Shift) held: those keys
    // are its shortcuts (paste, select all, undo, ...). With any other
    // modifier held (Alt, Meta, Ctrl+Alt) a key types its text, which must be
    // one the box takes.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shortcut =
        modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!shortcut && !AcceptsTypedText(event->text())) {
        Refuse(event);
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}
