#pragma once

#include <QColor>
#include <QIdentityProxyModel>

class TGapTable;

// The background of a discontinuity's cells.
QColor DiscontinuityColour();

// Binds the gap table to the grid: one row per gap row, the values turned
// into the texts, alignments and titles of the grid's columns under the
// system's regional settings; a discontinuity's cells in their own colour,
// with its reason as their tooltip. It never edits the table.
class TDataSource : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr);

    void SetDataSet(TGapTable *dataSet);
    TGapTable *DataSet() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool IsDiscontinuity(const QModelIndex &index) const;

    TGapTable *dataSet_ = nullptr;
};
