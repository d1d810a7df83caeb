#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "audit/command_hooks.h"
#include "audit/gap.h"
#include "audit/sales_around.h"
#include "calc/currency.h"
#include "calc/exception.h"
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

// Gives the three statements of a lost fueling their texts (once, at start-up;
// the statements are already bound to the connection). Any earlier text is
// replaced.
void BuildLostFuelingStatements(TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens);

// Everything a lost fueling writes, decided once from the gap and the later
// sale's first item before the operator is asked: the box shows it and the
// statements bind exactly it.
struct LostFuelingPlan {
    TAbastecimento Abastecimento;
    Currency qtde;        // EncerranteFinal - EncerranteInicial
    Currency subTotal;    // qtde x the item's ValUn, rounded to two places: subtotal and total
    Currency custoVenda;  // qtde x CustoUn to four places, no rounding to cents
};

struct GenerateHooks : CommandHooks {
    // Asks whether to write the plan; true for OK. Without it nothing is written.
    std::function<bool(const Gap &, const LostFuelingPlan &, const std::vector<SaleAround> &)> confirm;
    // Tells the operator that a discontinuity is never written, and why.
    std::function<void(const Gap &, const std::vector<SaleAround> &)> refuseDiscontinuity;
    // The plan was committed as the sale with this id (before the analysis runs again).
    std::function<void(std::int64_t idVenda, const LostFuelingPlan &)> written;
    std::function<void()> runAnalysis;  // the Analyze command, after a commit or a refusal
};

// Nothing was written, for a reason the operator can act on; the message says
// so in Portuguese. The list has been brought up to date.
class LostFuelingRefused : public Exception {
public:
    using Exception::Exception;
};

struct GapClosed;

// The gap was closed by someone else between the analysis and the write.
class GapClosedError : public LostFuelingRefused {
public:
    using LostFuelingRefused::LostFuelingRefused;
};

// The operator's text for a gap found closed.
QString GapClosedMessage(const GapClosed &closed);
QString GapNoLongerOpenMessage();
// The later sale's item has no unit price: the amount cannot be known.
QString ItemWithoutPriceMessage(std::int64_t idVendaPosterior);
// Another window holds the later sale's lock for longer than the write waits.
QString GapBeingWrittenMessage();

// How long the write waits for another window's lock on the later sale.
inline constexpr int kLockWaitSeconds = 5;

// The generate command on a gap row (the grid's current row; none: nothing
// happens). A discontinuity is refused through its hook: no transaction, no
// getId. Otherwise it looks up the later sale's first item and plans the
// lost fueling; a later sale or item gone, or an item without a price, is
// refused (LostFuelingRefused after the analysis runs again). Then it asks,
// and on OK writes the plan in one transaction (the gap checked to be still
// open first, see CheckGapStillOpen; getId must yield an id above 0) and
// re-runs the analysis. Errors propagate after the cursor is reset; a failed
// statement or commit is rolled back first, and the error reported is always
// that first failure, never the roll-back's own.
void GenerateLostFueling(TZConnection &connection, const std::optional<Gap> &gap,
                         TAbastecimento &Abastecimento, TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens,
                         const GenerateHooks &hooks);
