#pragma once

#include <QGroupBox>

// A group box drawn the classic way: the frame's top line runs through the
// middle of the caption, so that controls placed 14 pixels down sit inside
// the frame (styles that put the frame below the caption would cross them).
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(const QString &title, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
