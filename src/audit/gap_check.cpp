#include "audit/gap_check.h"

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

// Both readings are taken on the server from the two sales themselves, so
// they are compared in the column's own type. The outer BETWEEN lets an index
// on (idBico, encerranteFinal, idVenda) read only the stretch between the two
// sales; the two tie conditions keep the sales themselves out.
QStringList SaleBetweenLines(std::int64_t idVendaAnterior, std::int64_t idVendaPosterior) {
    return {
        QStringLiteral("SELECT x.idVenda"),
        QStringLiteral("FROM vendas a, vendas b, vendas x"),
        QStringLiteral("WHERE a.idVenda = ") + SqlInteger(idVendaAnterior),
        QStringLiteral("  AND b.idVenda = ") + SqlInteger(idVendaPosterior),
        QStringLiteral("  AND x.idBico = b.idBico"),
        QStringLiteral("  AND x.encerranteFinal BETWEEN a.encerranteFinal AND b.encerranteFinal"),
        QStringLiteral("  AND ") + SqlAfterRow(QStringLiteral("x"), QStringLiteral("a")),
        QStringLiteral("  AND ") + SqlBeforeRow(QStringLiteral("x"), QStringLiteral("b")),
        QStringLiteral("ORDER BY ") + SqlChainOrder(QStringLiteral("x")),
        QStringLiteral("LIMIT 1"),
    };
}

// A sale of the nozzle with exactly the readings the lost fueling of this gap
// would be written with. It usually stands between the two sales; where the
// later sale sold nothing and its start rounds up past its own end, the
// written sale sorts after it, and only this finds it.
QStringList SaleWithTheGapsReadingsLines(std::int32_t bico) {
    return {
        QStringLiteral("SELECT idVenda"),
        QStringLiteral("FROM vendas"),
        QStringLiteral("WHERE idBico = ") + SqlInteger(bico),
        QStringLiteral("  AND encerranteFinal = :encerranteFinal"),
        QStringLiteral("  AND encerranteInicial = :encerranteInicial"),
        QStringLiteral("LIMIT 1"),
    };
}

QStringList OpenSaleNearTheGapLines(std::int32_t bico) {
    return {
        QStringLiteral("SELECT idVenda, encerranteInicial"),
        QStringLiteral("FROM vendas"),
        QStringLiteral("WHERE idBico = ") + SqlInteger(bico),
        QStringLiteral("  AND encerranteFinal IS NULL"),
        QStringLiteral("  AND encerranteInicial BETWEEN :desde AND :ate"),
        QStringLiteral("ORDER BY idVenda"),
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

    TZQuery between(&connection);
    between.SQL().SetLines(SaleBetweenLines(gap.idVendaAnterior, gap.idVendaPosterior));
    between.Open();
    if (!between.Eof())
        return GapClosed{between.FieldByName(QStringLiteral("idVenda")).AsVariant().ToInt64()};

    TZQuery written(&connection);
    written.SQL().SetLines(SaleWithTheGapsReadingsLines(gap.Bico));
    written.ParamByName(QStringLiteral("encerranteFinal")).AsCurrency(gap.EncerranteFinal);
    written.ParamByName(QStringLiteral("encerranteInicial")).AsCurrency(gap.EncerranteInicial);
    written.Open();
    if (!written.Eof())
        return GapClosed{written.FieldByName(QStringLiteral("idVenda")).AsVariant().ToInt64()};

    // An open sale of the nozzle, whatever its date, that starts inside the
    // gap makes it a discontinuity: those litres are that sale's.
    TZQuery open(&connection);
    open.SQL().SetLines(OpenSaleNearTheGapLines(gap.Bico));
    open.ParamByName(QStringLiteral("desde")).AsCurrency(gap.EncerranteInicial - kRoundingMargin);
    open.ParamByName(QStringLiteral("ate")).AsCurrency(gap.EncerranteFinal + kRoundingMargin);
    open.Open();
    if (!open.Eof()) {
        const TZField &id = open.FieldByName(QStringLiteral("idVenda"));
        const TZField &start = open.FieldByName(QStringLiteral("encerranteInicial"));
        for (; !open.Eof(); open.Next())
            if (StartsInsideGap(start.AsCurrency(), gap.EncerranteInicial, gap.EncerranteFinal))
                return GapClosed{std::nullopt, OpenSaleInside{id.AsVariant().ToInt64(), start.AsCurrency()}};
    }
    return std::nullopt;
}
