/*
 * Holds the one table that says which fields the grid shows, in what order and in what form; the
 * exports and the report read it too. DisplayText turns a value into text by its DisplayKind, and
 * the three helpers at the end go through it, so an amount reads the same outside the grid as in
 * it.
 */
#include "exports/grid_columns.h"

#include "exports/display_format.h"

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// GapGridTitles() reads the titles as Latin-1, so they should stay plain ASCII here.
const std::array<GridColumn, 7> kColumns{{
    {TGapTable::Bico, "Bico", 34, kRight, DisplayKind::Integer},
    {TGapTable::Data, "Data", 266, kLeft, DisplayKind::Text},
    {TGapTable::EncerranteInicial, "EncerranteInicial", 115, kRight, DisplayKind::Grouped2},
    {TGapTable::EncerranteFinal, "EncerranteFinal", 115, kRight, DisplayKind::Grouped2},
    {TGapTable::Qtde, "Qtde", 115, kRight, DisplayKind::Grouped2},
    {TGapTable::valUn, "Val. Un", 115, kRight, DisplayKind::Fixed3},
    {TGapTable::Total, "Total", 115, kRight, DisplayKind::Currency},
}};

}  // namespace

const std::array<GridColumn, 7> &GapGridColumns() {
    return kColumns;
}

const GridColumn *GapGridColumnFor(int field) {
    // The pointer leads into the static table and stays valid; a field outside the grid gives
    // null.
    for (const GridColumn &column : kColumns)
        if (column.field == field) return &column;
    return nullptr;
}

QString DisplayText(DisplayKind kind, const QVariant &value, const QLocale &locale) {
    if (value.isNull()) return {};
    switch (kind) {
        case DisplayKind::Integer:
            return QString::number(value.toLongLong());
        case DisplayKind::Text:
            return value.toString();
        // In Brazilian Portuguese 1234.5 becomes 1.234,50 here and 1234,500 under Fixed3.
        case DisplayKind::Grouped2:
            return FormatGrouped(value.toDouble(), 2, locale);
        case DisplayKind::Fixed3:
            return FormatPlain(value.toDouble(), 3, locale);
        case DisplayKind::Currency:
            return FormatCurrencyAmount(value.toDouble(), locale);
    }
    return {};
}

QString ReadingText(Currency value, const QLocale &locale) {
    return DisplayText(DisplayKind::Grouped2, value.ToDouble(), locale);
}

QString PriceText(Currency value, const QLocale &locale) {
    return DisplayText(DisplayKind::Fixed3, value.ToDouble(), locale);
}

QString MoneyText(Currency value, const QLocale &locale) {
    return DisplayText(DisplayKind::Currency, value.ToDouble(), locale);
}
