/*
 * Paints a group box in layers: the frame, starting half a caption's height down, then a
 * background patch over its top line, then the caption.
 */
#include "app/group_box.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;

}  // namespace

TGroupBox::TGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

void TGroupBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QFontMetrics metrics(font());

    // An etched frame, as the classic group box draws it.
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1, 0);

    const QString caption = title();
    // Without a caption the frame's top line stays unbroken.
    if (caption.isEmpty()) return;
    const QRect captionRect(kCaptionLeft, 0, metrics.horizontalAdvance(caption) + 2 * kCaptionPadding,
                            metrics.height());
    // Wipes the frame's line behind the caption, so it must come after the frame and before the
    // text.
    painter.fillRect(captionRect, palette().brush(QPalette::Window));
    style()->drawItemText(&painter, captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), caption, QPalette::WindowText);
}
