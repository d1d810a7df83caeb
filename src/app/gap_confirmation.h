#pragma once

#include <QLocale>
#include <QString>
#include <vector>

#include "audit/gap.h"
#include "audit/sales_around.h"
#include "audit_write/lost_fueling.h"

// The texts of the generate command's boxes, in the grid's formats.

// Below the question: the nozzle and the gap by its readings and its two
// sales, then the lost fueling exactly as it will be written (date and time,
// the only ones shown, both readings, litres, product, unit price and total),
// a line where that unit price is not the grid's Val. Un, a line where it
// ends below the gap's end, and a warning where the chain runs backwards in
// time.
QString GapConfirmationDetails(const Gap &gap, const LostFuelingPlan &plan, const QLocale &locale);

// The line that says the unit price written is the later sale's item's, not
// the grid's Val. Un; empty when they are the same.
QString PriceNotTheListsNote(const Gap &gap, const LostFuelingPlan &plan, const QLocale &locale);

// The line that says the lost fueling ends below the gap's end, so as to
// stand before a later sale without litres; empty when it ends there.
QString EndBelowTheLaterSaleNote(const Gap &gap, const LostFuelingPlan &plan, const QLocale &locale);

// The box for a discontinuity: why it is one and what to do, beginning
// "Descontinuidade de encerrante" and ending "Nada foi gravado.".
QString DiscontinuityRefusalText(const Gap &gap, const QLocale &locale);

// The nozzle's sales around the gap, one line each in totalizer order: id,
// date and time, both readings, litres and type; the gap's two sales marked.
QString SalesAroundText(const std::vector<SaleAround> &sales, const QLocale &locale);

// The warning line for a gap whose earlier sale was made after the later one.
QString BackwardsInTimeWarning();
