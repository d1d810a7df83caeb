#include "app/grid_indicator.h"

#include <QPainter>
#include <QPolygon>

#include "exports/grid_columns.h"

GridIndicator::GridIndicator(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {
    setObjectName(QStringLiteral("Indicator"));
    setFixedWidth(kIndicatorWidth);
    setHighlightSections(false);
    setSectionsClickable(true);
    setSectionResizeMode(QHeaderView::Fixed);
}

void GridIndicator::SetMarkedRow(int row) {
    if (row == markedRow_) return;
    markedRow_ = row;
    viewport()->update();
}

void GridIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    // The header leaves the painter clipped to nothing when it had no
    // clipping before: keep our own state around it.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const bool discontinuity =
        model() && model()->headerData(logicalIndex, Qt::Vertical, kDiscontinuityMarkRole).toBool();
    if (discontinuity) PaintDiscontinuityMark(painter, rect);
    if (logicalIndex != markedRow_) return;

    // A small solid triangle pointing right, centred in the cell (a step to
    // the left beside a discontinuity's mark).
    const int half = qMax(2, qMin(rect.width(), rect.height()) / 3 + 1);
    const QPoint centre = rect.center();
    const int left = centre.x() - half / 2 - (discontinuity ? 1 : 0);
    const QPolygon arrow(
        {QPoint(left, centre.y() - half), QPoint(left + half, centre.y()), QPoint(left, centre.y() + half)});
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow);
    painter->restore();
}

void GridIndicator::PaintDiscontinuityMark(QPainter *painter, const QRect &rect) const {
    // An exclamation mark at the cell's right edge, in the header's text
    // colour: no colour of its own, so it reads in grey-scale and whatever
    // the selection looks like.
    const int width = 2;
    const int left = rect.right() - width - 1;
    const int top = rect.top() + qMax(2, rect.height() / 5);
    const int bottom = rect.bottom() - qMax(2, rect.height() / 5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawRect(QRect(left, top, width, qMax(1, bottom - top - 3)));
    painter->drawRect(QRect(left, bottom - 1, width, 2));
    painter->restore();
}
