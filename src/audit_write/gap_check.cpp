#include "audit_write/gap_check.h"

#include "audit/chain_order.h"
#include "audit/gap_judgement.h"
#include "calc/cents.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

// How far beyond the gap's rounded ends an open sale's stored start may lie
// and still round into it.
const Currency kRoundingMargin = Currency::FromRaw(100);  // 0,01

}  // namespace

QStringList LockLaterSaleLines(std::int64_t idVendaPosterior) {
    return {
        QStringLiteral("SELECT idBico, encerranteInicial, encerranteFinal"),
        QStringLiteral("FROM vendas"),
        QStringLiteral("WHERE idVenda = ") + SqlInteger(idVendaPosterior),
        QStringLiteral("FOR UPDATE"),
    };
}

QStringList EarlierSaleLines(std::int64_t idVendaAnterior) {
    return {
        QStringLiteral("SELECT idBico, encerranteFinal"),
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

std::optional<GapClosed> CheckGapStillOpen(TZConnection &connection, const Gap &gap) {
    TZQuery later(&connection);
    later.SQL().SetLines(LockLaterSaleLines(gap.idVendaPosterior));
    later.Open();
    if (later.Eof()) return GapClosed{};
    TZField &laterBico = later.FieldByName(QStringLiteral("idBico"));
    TZField &laterInicial = later.FieldByName(QStringLiteral("encerranteInicial"));
    TZField &laterFinal = later.FieldByName(QStringLiteral("encerranteFinal"));

    TZQuery earlier(&connection);
    earlier.SQL().SetLines(EarlierSaleLines(gap.idVendaAnterior));
    earlier.Open();
    if (earlier.Eof()) return GapClosed{};
    TZField &earlierBico = earlier.FieldByName(QStringLiteral("idBico"));
    TZField &earlierFinal = earlier.FieldByName(QStringLiteral("encerranteFinal"));

    // The readings the row was built from, rounded as the analysis rounds
    // them, and the two sales still next to each other's place in the order.
    if (laterBico.IsNull() || earlierBico.IsNull() || laterInicial.IsNull() || laterFinal.IsNull() ||
        earlierFinal.IsNull())
        return GapClosed{};
    if (laterBico.AsInteger() != gap.Bico || earlierBico.AsInteger() != gap.Bico) return GapClosed{};
    if (RoundedToCents(earlierFinal.AsCurrency()) != gap.EncerranteInicial ||
        RoundedToCents(laterInicial.AsCurrency()) != gap.EncerranteFinal)
        return GapClosed{};
    if (!PlaceBefore({earlierFinal.AsCurrency(), gap.idVendaAnterior},
                     {laterFinal.AsCurrency(), gap.idVendaPosterior}))
        return GapClosed{};

    TZQuery against(&connection);
    against.SQL().SetLines(SalesAgainstTheGapLines(gap.Sales()));
    against.ParamByName(QStringLiteral("leituraFinal")).AsCurrency(gap.EncerranteFinal);
    against.ParamByName(QStringLiteral("leituraInicial")).AsCurrency(gap.EncerranteInicial);
    against.ParamByName(QStringLiteral("encerranteFinal")).AsCurrency(gap.EncerranteFinal);
    against.ParamByName(QStringLiteral("encerranteInicial")).AsCurrency(gap.EncerranteInicial);
    against.ParamByName(QStringLiteral("desde")).AsCurrency(gap.EncerranteInicial - kRoundingMargin);
    against.ParamByName(QStringLiteral("ate")).AsCurrency(gap.EncerranteFinal + kRoundingMargin);
    against.Open();
    if (against.Eof()) return std::nullopt;
    const TZField &id = against.FieldByName(QStringLiteral("idVenda"));
    const TZField &start = against.FieldByName(QStringLiteral("encerranteInicial"));
    const TZField &end = against.FieldByName(QStringLiteral("encerranteFinal"));
    const TZField &between = against.FieldByName(QStringLiteral("Entre"));
    const TZField &sameReadings = against.FieldByName(QStringLiteral("MesmasLeituras"));
    // In this order: the first sale between the two in the chain order, then
    // a sale with the gap's readings wherever it stands, then an open sale
    // that starts inside the gap (the rows come in chain order: the open
    // ones first, by idVenda).
    std::optional<std::int64_t> sameReadingsSale;
    std::optional<OpenSaleInside> openSale;
    for (; !against.Eof(); against.Next()) {
        const std::int64_t idVenda = id.AsVariant().ToInt64();
        if (!between.IsNull() && between.AsInteger() != 0) return GapClosed{idVenda, std::nullopt};
        if (!sameReadings.IsNull() && sameReadings.AsInteger() != 0 && !sameReadingsSale)
            sameReadingsSale = idVenda;
        if (end.IsNull() && !openSale && !start.IsNull() &&
            StartsInsideGap(start.AsCurrency(), gap.EncerranteInicial, gap.EncerranteFinal))
            openSale = OpenSaleInside{idVenda, start.AsCurrency()};
    }
    if (sameReadingsSale) return GapClosed{sameReadingsSale, std::nullopt};
    if (openSale) return GapClosed{std::nullopt, *openSale};
    return std::nullopt;
}
