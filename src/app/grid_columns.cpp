/*
 * Holds the fixed column list and turns a cell's value into text by its column's kind. The exports
 * and the report walk the list in order, so moving an entry moves that column in them too.
 */
#include "app/grid_columns.h"

#include "app/display_format.h"

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Titles are read with QString::fromLatin1, so a UTF-8 accent here would come out garbled. The
// count is part of the type GapGridColumns returns.
const std::array<TGridColumn, 7> kColumns{{
    {TGapTable::Bico, "Bico", 34, kRight, TDisplayKind::Integer},
    {TGapTable::Data, "Data", 266, kLeft, TDisplayKind::Text},
    {TGapTable::EncerranteInicial, "EncerranteInicial", 115, kRight, TDisplayKind::Grouped2},
    {TGapTable::EncerranteFinal, "EncerranteFinal", 115, kRight, TDisplayKind::Grouped2},
    {TGapTable::Qtde, "Qtde", 115, kRight, TDisplayKind::Grouped2},
    {TGapTable::valUn, "Val. Un", 115, kRight, TDisplayKind::Fixed3},
    {TGapTable::Total, "Total", 115, kRight, TDisplayKind::Currency},
}};

}  // namespace

const std::array<TGridColumn, 7> &GapGridColumns() {
    return kColumns;
}

// Gives null for a field without a column, such as idVendaAnterior.
const TGridColumn *GapGridColumnFor(int field) {
    for (const TGridColumn &column : kColumns)
        if (column.Field == field) return &column;
    return nullptr;
}

QString DisplayText(TDisplayKind kind, const QVariant &value, const QLocale &locale) {
    // Checked before any conversion, so that a missing price shows as blank and not as zero.
    if (value.isNull()) return {};
    switch (kind) {
        case TDisplayKind::Integer:
            return QString::number(value.toLongLong());
        case TDisplayKind::Text:
            return value.toString();
        case TDisplayKind::Grouped2:
            return FormatGrouped(value.toDouble(), 2, locale);
        case TDisplayKind::Fixed3:
            return FormatPlain(value.toDouble(), 3, locale);
        case TDisplayKind::Currency:
            return FormatCurrencyAmount(value.toDouble(), locale);
    }
    return {};
}
