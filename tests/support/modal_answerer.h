#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <vector>

// What a modal message box showed.
struct SeenBox {
    QString title;
    QString text;
    QString informativeText;  // what the box shows below its text
    QString detailedText;     // what its details button shows
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // the texts of its buttons
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the program's modal boxes as a person would: watches for the
// active modal widget and clicks one of its buttons with the mouse, or
// presses Escape. Each box takes the next answer; the last one repeats.
class ModalAnswerer : public QObject {
public:
    static constexpr QMessageBox::StandardButton kEscape = QMessageBox::NoButton;

    explicit ModalAnswerer(std::vector<QMessageBox::StandardButton> answers);
    ~ModalAnswerer() override;

    const std::vector<SeenBox> &Seen() const { return seen_; }

private:
    void Poll();

    std::vector<QMessageBox::StandardButton> answers_;
    std::vector<SeenBox> seen_;
    QTimer timer_;
};
