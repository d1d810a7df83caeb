#pragma once

#include <QHeaderView>

// The grid's indicator column: header cells without text, the current row
// marked with an arrow.
class GridIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit GridIndicator(QWidget *parent = nullptr);

    int MarkedRow() const { return markedRow_; }
    void SetMarkedRow(int row);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int markedRow_ = -1;
};
