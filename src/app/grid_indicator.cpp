#include "app/grid_indicator.h"

#include <QPainter>
#include <QPolygon>

#include "app/grid_columns.h"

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
    if (logicalIndex != markedRow_) return;

    // A small solid triangle pointing right, centred in the cell.
    const int half = qMax(2, qMin(rect.width(), rect.height()) / 3 + 1);
    const QPoint centre = rect.center();
    const int left = centre.x() - half / 2;
    const QPolygon arrow(
        {QPoint(left, centre.y() - half), QPoint(left + half, centre.y()), QPoint(left, centre.y() + half)});
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow);
    painter->restore();
}
