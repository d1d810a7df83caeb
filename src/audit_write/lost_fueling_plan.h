#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "audit/gap.h"
#include "audit_write/lost_fueling_refusals.h"
#include "calc/currency.h"
#include "db/date_time.h"

class TZConnection;
class TZQuery;

// One lost fueling: the sale and item data written for a gap.
struct TAbastecimento {
    std::int64_t IdVenda = 0;
    std::int32_t IdBico = 0;
    TDateTime DtVenda = 0;
    TDateTime HrVenda = 0;
    Currency EncerranteInicial;
    Currency EncerranteFinal;
    std::int32_t IdEstoque = 0;
    std::int64_t IdProduto = 0;
    QString Nome;
    QString Un;
    QString CstICMS;
    Currency PICMS;
    Currency CustoUn;
    Currency VAquisicao;
    Currency ValUn;
};

// Everything a lost fueling writes, decided once from the gap and the later
// sale's first item before the operator is asked: the box shows it and the
// statements bind exactly it.
struct LostFuelingPlan {
    TAbastecimento Abastecimento;
    Currency qtde;        // EncerranteFinal - EncerranteInicial
    Currency subTotal;    // qtde x the item's ValUn, rounded to two places: subtotal and total
    Currency custoVenda;  // qtde x CustoUn to four places, no rounding to cents
};

// Where the lost fueling ends: at the later sale's start rounded to cents
// (`laterStart`), unless the later sale ends at or below that, having sold
// nothing once rounded; then at the highest whole cent below the later
// sale's end, so that the lost fueling stands before it in the chain order
// and the gap is closed (what is left, a hundredth at most, is no gap).
Currency LostFuelingEnd(Currency laterStart, Currency laterEnd);

// Every value the lost fueling writes, from the lookup's current row (the
// later sale and its first item) and the gap's readings; the record is
// filled on the way. It ends where LostFuelingEnd says, from the
// later sale's end as the analysis read it. The lookup's idVenda and idProduto are read as 64-bit
// variants: NULL there fails with the conversion error.
LostFuelingPlan PlanFromLookup(TZQuery &zqTemp, const Gap &gap, TAbastecimento &Abastecimento);

// Why the lookup's row (or its absence) cannot be planned: the later sale
// gone, or without item 1 (told apart by one more statement on the
// connection, only then), an item without a unit price or without a
// product. Nothing when PlanFromLookup can take it.
std::optional<LostFuelingRefusal> WhyNotPlannable(TZConnection &connection, TZQuery &zqTemp, const Gap &gap);
