#pragma once

#include <QIdentityProxyModel>

class TGapTable;

// Binds the gap table to the grid: one row per gap row, the values turned
// into the texts, alignments and titles of the grid's columns under the
// system's regional settings. It never edits the table.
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
    TGapTable *dataSet_ = nullptr;
};
