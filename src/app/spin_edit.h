#pragma once

#include <QAbstractSpinBox>
#include <QString>

// The nozzle box: an edit box with up and down arrows whose value is read
// from its text. No bounds; text that is not a 32-bit decimal integer reads
// as 0. Typing takes digits, signs, the decimal separator and control keys
// only; anything else is refused with the system beep. Pasting takes any text.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int Value() const;
    void SetValue(int value);
    void SetText(const QString &text);

    // An optional sign and decimal digits within the 32-bit range; else 0.
    static int ReadInteger(const QString &text);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    StepEnabled stepEnabled() const override;

signals:
    // A key was refused (and the beep sounded).
    void KeyRefused();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool AcceptsTypedText(const QString &typed) const;
    void Refuse(QKeyEvent *event);
};
