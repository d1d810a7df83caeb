#pragma once

#include <QLocale>

#include <QString>
#include <QVariant>
#include <array>
#include "calc/currency.h"

#include "audit/gap_table.h"

// How a grid column turns its field's raw value into text.
enum class DisplayKind {
    Integer,   // decimal digits, no separators
    Text,      // as stored
    Grouped2,  // "###,###,##0.00"
    Fixed3,    // "0.000"
    Currency,  // the locale's currency format
};

// One visible column of the gap grid.
struct GridColumn {
    TGapTable::Column field;
    const char *title;
    int width;
    Qt::Alignment alignment;
    DisplayKind kind;
};

inline constexpr int kIndicatorWidth = 11;

// The seven columns in their order; idVendaAnterior and idVendaPosterior
// are not shown.
const std::array<GridColumn, 7> &GapGridColumns();

// The column that shows a field of the gap table, or null when it is hidden.
const GridColumn *GapGridColumnFor(int field);

// The text of a raw field value; an empty (null) value gives an empty text.
QString DisplayText(DisplayKind kind, const QVariant &value, const QLocale &locale);

// An amount as the grid's columns show it, for the texts that name one: a
// reading or litres (two places, grouped), a unit price (three places), money.
QString ReadingText(Currency value, const QLocale &locale);
QString PriceText(Currency value, const QLocale &locale);
QString MoneyText(Currency value, const QLocale &locale);
