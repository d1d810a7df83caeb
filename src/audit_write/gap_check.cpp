#include "audit_write/gap_check.h"

#include <tuple>
#include <vector>

#include "audit/chain_order.h"
#include "audit/gap_judgement.h"
#include "audit/plans/chain_sale_row.h"
#include "audit_write/lost_fueling_refusals.h"
#include "calc/cents.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

// How far beyond the gap's rounded ends an open sale's stored start may lie
// and still round into it.
const Currency kRoundingMargin = Currency::FromRaw(100);  // 0,01

}  // namespace

// The columns a sale of the chain is read with (ChainSaleRow's), and for the
// later sale also its date and time as the lookup reads them: what the lost
// fueling would be written with.
QStringList LockLaterSaleLines(std::int64_t idVendaPosterior) {
    return {
        QStringLiteral("SELECT idVenda, idBico, dtVenda, hrVenda, ADDTIME(dtVenda, hrVenda) AS DtHrVenda,"),
        QStringLiteral("  encerranteInicial, encerranteFinal"),
        QStringLiteral("FROM vendas"),
        QStringLiteral("WHERE idVenda = ") + SqlInteger(idVendaPosterior),
        QStringLiteral("FOR UPDATE"),
    };
}

QStringList EarlierSaleLines(std::int64_t idVendaAnterior) {
    return {
        QStringLiteral("SELECT idVenda, idBico, ADDTIME(dtVenda, hrVenda) AS DtHrVenda, encerranteInicial,"),
        QStringLiteral("  encerranteFinal"),
        QStringLiteral("FROM vendas"),
        QStringLiteral("WHERE idVenda = ") + SqlInteger(idVendaAnterior),
    };
}

// The nozzle's sales that could close the gap, in one statement, so that a
// station without an index on the chain order reads the table (or the
// nozzle's history) once: those whose final reading lies between the two
// sales' (Entre tells the ones strictly between them in the chain order),
// those with exactly the readings the lost fueling of this gap would be
// written with (MesmasLeituras), and the open sales starting near the gap.
// Both sales' readings are taken on the server from the sales themselves, so
// they are compared in the column's own type; with an index on (idBico,
// encerranteFinal, idVenda) each part is an index range of a few entries.
QStringList SalesAgainstTheGapLines(const GapSales &sales) {
    return {
        QStringLiteral("SELECT x.idVenda, x.encerranteInicial, x.encerranteFinal,"),
        QStringLiteral("  (x.encerranteFinal BETWEEN a.encerranteFinal AND b.encerranteFinal"),
        QStringLiteral("   AND ") + SqlAfterRow(QStringLiteral("x"), QStringLiteral("a")),
        QStringLiteral("   AND ") + SqlBeforeRow(QStringLiteral("x"), QStringLiteral("b")) +
            QStringLiteral(") AS Entre,"),
        QStringLiteral("  (x.encerranteFinal = :leituraFinal AND x.encerranteInicial = :leituraInicial)"
                       " AS MesmasLeituras"),
        QStringLiteral("FROM vendas a, vendas b, vendas x"),
        QStringLiteral("WHERE a.idVenda = ") + SqlInteger(sales.idVendaAnterior),
        QStringLiteral("  AND b.idVenda = ") + SqlInteger(sales.idVendaPosterior),
        QStringLiteral("  AND x.idBico = b.idBico"),
        QStringLiteral("  AND (x.encerranteFinal BETWEEN a.encerranteFinal AND b.encerranteFinal"),
        QStringLiteral(
            "       OR x.encerranteFinal = :encerranteFinal AND x.encerranteInicial = :encerranteInicial"),
        QStringLiteral(
            "       OR x.encerranteFinal IS NULL AND x.encerranteInicial BETWEEN :desde AND :ate)"),
        QStringLiteral("ORDER BY ") + SqlChainOrder(QStringLiteral("x")),
    };
}

namespace {

// One of the gap's two sales as read under the lock; nothing when it is gone.
struct SaleNow {
    ChainSale sale;
    std::optional<std::int32_t> nozzle;  // NULL: none
};

std::optional<SaleNow> ReadSale(TZQuery &query) {
    query.Open();
    if (query.Eof()) return std::nullopt;
    const ChainSaleRow row(query);
    SaleNow now{row.Sale(), std::nullopt};
    if (const TZField &bico = query.FieldByName(QStringLiteral("idBico")); !bico.IsNull())
        now.nozzle = bico.AsInteger();
    return now;
}

// Whether the two sales are still the gap the row was built from: on its
// nozzle, with readings that round to its ends, in that order. Why not, or
// nothing.
std::optional<GapClosed> NotTheListedGap(const Gap &gap, const std::optional<SaleNow> &earlier,
                                         const std::optional<SaleNow> &later) {
    if (!later) return GapClosed{GapSaleGoneMessage(GapSale::Later, gap.idVendaPosterior)};
    if (!earlier) return GapClosed{GapSaleGoneMessage(GapSale::Earlier, gap.idVendaAnterior)};
    for (const auto &[which, now, id] : {std::tuple{GapSale::Earlier, &*earlier, gap.idVendaAnterior},
                                         std::tuple{GapSale::Later, &*later, gap.idVendaPosterior}})
        if (now->nozzle != gap.Bico) return GapClosed{GapSaleMovedMessage(which, id, now->nozzle, gap.Bico)};
    const ChainSale &a = earlier->sale;
    const ChainSale &b = later->sale;
    if (!a.encerranteFinal)
        return GapClosed{GapSaleWithoutReadingMessage(GapSale::Earlier, gap.idVendaAnterior, true)};
    if (!b.encerranteInicial)
        return GapClosed{GapSaleWithoutReadingMessage(GapSale::Later, gap.idVendaPosterior, false)};
    if (!b.encerranteFinal)
        return GapClosed{GapSaleWithoutReadingMessage(GapSale::Later, gap.idVendaPosterior, true)};
    // Rounded as the analysis rounds them.
    if (RoundedToCents(*a.encerranteFinal) != gap.EncerranteInicial)
        return GapClosed{
            EarlierSaleEndMovedMessage(gap.idVendaAnterior, *a.encerranteFinal, gap.EncerranteInicial)};
    if (RoundedToCents(*b.encerranteInicial) != gap.EncerranteFinal)
        return GapClosed{
            LaterSaleStartMovedMessage(gap.idVendaPosterior, *b.encerranteInicial, gap.EncerranteFinal)};
    if (!PlaceBefore(PlaceOf(a), PlaceOf(b)))
        return GapClosed{GapSalesOutOfOrderMessage(gap.idVendaAnterior, *a.encerranteFinal,
                                                   gap.idVendaPosterior, *b.encerranteFinal)};
    return std::nullopt;
}

// Whether the plan is still the later sale's: its nozzle, date and time, and
// an end that keeps the lost fueling before it in the chain order.
std::optional<GapClosed> NotTheConfirmedPlan(const Gap &gap, const LostFuelingPlan &plan, TZQuery &later) {
    const TAbastecimento &a = plan.Abastecimento;
    if (a.IdBico != gap.Bico)
        return GapClosed{GapSaleMovedMessage(GapSale::Later, gap.idVendaPosterior, a.IdBico, gap.Bico)};
    const TDateTime dtVenda = later.FieldByName(QStringLiteral("dtVenda")).AsDateTime();
    const TDateTime hrVenda = later.FieldByName(QStringLiteral("hrVenda")).AsDateTime();
    if (dtVenda != a.DtVenda || hrVenda != a.HrVenda)
        return GapClosed{
            LaterSaleTimeMovedMessage(gap.idVendaPosterior, dtVenda + hrVenda, a.DtVenda + a.HrVenda)};
    const Currency laterEnd = later.FieldByName(QStringLiteral("encerranteFinal")).AsCurrency();
    if (LostFuelingEnd(gap.EncerranteFinal, laterEnd) != a.EncerranteFinal)
        return GapClosed{LostFuelingWouldNotCloseMessage(gap.idVendaPosterior, laterEnd, a.EncerranteFinal)};
    return std::nullopt;
}

}  // namespace

std::optional<GapClosed> CheckGapStillOpen(TZConnection &connection, const Gap &gap,
                                           const LostFuelingPlan &plan) {
    TZQuery later(&connection);
    later.SQL().SetLines(LockLaterSaleLines(gap.idVendaPosterior));
    const std::optional<SaleNow> laterNow = ReadSale(later);
    TZQuery earlier(&connection);
    earlier.SQL().SetLines(EarlierSaleLines(gap.idVendaAnterior));
    const std::optional<SaleNow> earlierNow = laterNow ? ReadSale(earlier) : std::nullopt;
    if (std::optional<GapClosed> changed = NotTheListedGap(gap, earlierNow, laterNow)) return changed;

    // Sales with the gap's own readings: a lost fueling of it written before
    // it came to end below a later sale without litres (one written now
    // stands between the two sales).
    TZQuery against(&connection);
    against.SQL().SetLines(SalesAgainstTheGapLines(gap.Sales()));
    against.ParamByName(QStringLiteral("leituraFinal")).AsCurrency(gap.EncerranteFinal);
    against.ParamByName(QStringLiteral("leituraInicial")).AsCurrency(gap.EncerranteInicial);
    against.ParamByName(QStringLiteral("encerranteFinal")).AsCurrency(gap.EncerranteFinal);
    against.ParamByName(QStringLiteral("encerranteInicial")).AsCurrency(gap.EncerranteInicial);
    against.ParamByName(QStringLiteral("desde")).AsCurrency(gap.EncerranteInicial - kRoundingMargin);
    against.ParamByName(QStringLiteral("ate")).AsCurrency(gap.EncerranteFinal + kRoundingMargin);
    against.Open();
    const TZField &id = against.FieldByName(QStringLiteral("idVenda"));
    const TZField &start = against.FieldByName(QStringLiteral("encerranteInicial"));
    const TZField &end = against.FieldByName(QStringLiteral("encerranteFinal"));
    const TZField &between = against.FieldByName(QStringLiteral("Entre"));
    const TZField &sameReadings = against.FieldByName(QStringLiteral("MesmasLeituras"));
    // In this order: the first sale between the two in the chain order, then
    // a sale with the gap's readings wherever it stands (the rows come in
    // chain order), then the judgement, with the open sales that start near
    // the gap.
    std::optional<std::int64_t> sameReadingsSale;
    std::vector<SaleWithoutFinal> openSales;
    for (; !against.Eof(); against.Next()) {
        const std::int64_t idVenda = id.AsVariant().ToInt64();
        if (!between.IsNull() && between.AsInteger() != 0) return GapClosed{GapClosedBySaleMessage(idVenda)};
        if (!sameReadings.IsNull() && sameReadings.AsInteger() != 0 && !sameReadingsSale)
            sameReadingsSale = idVenda;
        if (end.IsNull() && !start.IsNull()) openSales.push_back({idVenda, start.AsCurrency()});
    }
    if (sameReadingsSale) return GapClosed{GapClosedBySaleMessage(*sameReadingsSale)};

    const GapJudgement judgement =
        JudgeGap(earlierNow->sale, laterNow->sale, gap.EncerranteInicial, gap.EncerranteFinal, openSales);
    if (judgement.kind == GapKind::Discontinuity)
        return GapClosed{
            DiscontinuityNowMessage(gap.idVendaAnterior, gap.idVendaPosterior, judgement.reason)};
    return NotTheConfirmedPlan(gap, plan, later);
}
