#include "app/data_source.h"

#include <QBrush>
#include <QLocale>

#include "app/grid_indicator.h"
#include "audit/gap_table.h"
#include "exports/grid_columns.h"

TDataSource::TDataSource(QObject *parent) : QIdentityProxyModel(parent) {}

void TDataSource::SetDataSet(TGapTable *dataSet) {
    dataSet_ = dataSet;
    setSourceModel(dataSet);
}

TGapTable *TDataSource::DataSet() const {
    return dataSet_;
}

bool TDataSource::IsDiscontinuity(const QModelIndex &index) const {
    // One row of the grid is the same row of the table.
    return dataSet_ && index.row() < dataSet_->RecordCount() &&
           dataSet_->Row(index.row()).kind == GapKind::Discontinuity;
}

QColor DiscontinuityColour() {
    // Amber, half transparent over the grid's base: reads on light and dark
    // palettes alike, and the text keeps the palette's own colour.
    return QColor(255, 140, 0, 110);
}

QVariant TDataSource::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    const GridColumn *column = GapGridColumnFor(index.column());
    switch (role) {
        case Qt::DisplayRole: {
            const QVariant raw = QIdentityProxyModel::data(index, Qt::DisplayRole);
            if (!column) return raw;
            return DisplayText(column->kind, raw, QLocale::system());
        }
        case Qt::EditRole:
            return QIdentityProxyModel::data(index, Qt::EditRole);
        case Qt::TextAlignmentRole:
            if (column) return QVariant::fromValue(column->alignment);
            return {};
        case Qt::BackgroundRole:
            if (IsDiscontinuity(index)) return QBrush(DiscontinuityColour());
            return {};
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            if (IsDiscontinuity(index))
                return QStringLiteral("Descontinuidade de encerrante: ") +
                       dataSet_->Row(index.row()).kindReason + QStringLiteral(" Não é gravada como ABS.");
            return {};
        case Qt::AccessibleTextRole: {
            // A screen reader hears the kind with every cell of a discontinuity.
            const QString text = data(index, Qt::DisplayRole).toString();
            if (!IsDiscontinuity(index)) return text;
            return text + QStringLiteral(", ") + GapKindText(GapKind::Discontinuity);
        }
        default:
            return {};
    }
}

QVariant TDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The indicator column draws the current-row arrow and a
        // discontinuity's mark itself; its cell tells the row's kind.
        if (!dataSet_ || section < 0 || section >= dataSet_->RecordCount()) return {};
        const GapKind kind = dataSet_->Row(section).kind;
        if (role == GridIndicator::kDiscontinuityMarkRole) return kind == GapKind::Discontinuity;
        if (role == Qt::AccessibleTextRole) return GapKindText(kind);
        return {};
    }
    const GridColumn *column = GapGridColumnFor(section);
    switch (role) {
        case Qt::DisplayRole:
            return column ? QString::fromLatin1(column->title)
                          : QIdentityProxyModel::headerData(section, orientation, role);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

Qt::ItemFlags TDataSource::flags(const QModelIndex &index) const {
    return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
}
