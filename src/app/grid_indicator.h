#pragma once

#include <QHeaderView>

// The grid's indicator column: header cells without text, the current row
// marked with an arrow, a row the model calls a discontinuity (header data
// of kDiscontinuityMarkRole true) with an exclamation mark.
class GridIndicator : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kDiscontinuityMarkRole = Qt::UserRole + 1;

    explicit GridIndicator(QWidget *parent = nullptr);

    int MarkedRow() const { return markedRow_; }
    void SetMarkedRow(int row);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    void PaintDiscontinuityMark(QPainter *painter, const QRect &rect) const;

    int markedRow_ = -1;
};
