#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// The nozzle's sales around a gap, in a window of its own: read-only text
// that can be selected and copied (Ctrl+C, or "Copiar" for all of it), and a
// window that can be resized. It writes nothing and changes nothing.
class SalesAroundWindow : public QDialog {
    Q_OBJECT
public:
    SalesAroundWindow(const QString &title, const QString &text, QWidget *parent);

    QPlainTextEdit *Text = nullptr;
    QPushButton *Copy = nullptr;
    QPushButton *Close = nullptr;
};
