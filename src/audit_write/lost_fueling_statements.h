#pragma once

#include <QStringList>
#include <cstdint>

#include "audit_write/lost_fueling_plan.h"

class TZQuery;

// Gives the three statements of a lost fueling their texts (once, at start-up;
// the statements are already bound to the connection). Any earlier text is
// replaced.
void BuildLostFuelingStatements(TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens);

// The lookup of the later sale and its first item. Only the sale id is
// joined into the text, as decimal digits.
QStringList LostFuelingLookupLines(std::int64_t idVendaPosterior);
// Whether the later sale is still there, asked only when the lookup found no
// row: to tell a sale gone from a sale without item 1.
QStringList LaterSaleThereLines(std::int64_t idVendaPosterior);

// Binds every value of the plan to the sale's and the item's inserts.
void SetSaleParams(TZQuery &zqVendas, const LostFuelingPlan &plan);
void SetItemParams(TZQuery &zqItens, const LostFuelingPlan &plan);
