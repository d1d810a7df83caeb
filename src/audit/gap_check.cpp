#include "audit/gap_check.h"

#include "calc/cents.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

QString Digits(std::int64_t value) {
    return QString::number(value);
}

// A sale's place in the analysis order of its nozzle.
struct ChainPlace {
    Currency encerranteFinal;
    std::int64_t idVenda;
};

bool Before(const ChainPlace &a, const ChainPlace &b) {
    return a.encerranteFinal < b.encerranteFinal ||
           (a.encerranteFinal == b.encerranteFinal && a.idVenda < b.idVenda);
}

}  // namespace

QStringList LockLaterSaleLines(std::int64_t idVendaPosterior) {
    return {
        QStringLiteral("SELECT idBico, encerranteInicial, encerranteFinal"),
        QStringLiteral("FROM vendas"),
        QStringLiteral("WHERE idVenda = ") + Digits(idVendaPosterior),
        QStringLiteral("FOR UPDATE"),
    };
}

QStringList EarlierSaleLines(std::int64_t idVendaAnterior) {
    return {
        QStringLiteral("SELECT idBico, encerranteFinal"),
        QStringLiteral("FROM vendas"),
        QStringLiteral("WHERE idVenda = ") + Digits(idVendaAnterior),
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
        QStringLiteral("WHERE a.idVenda = ") + Digits(idVendaAnterior),
        QStringLiteral("  AND b.idVenda = ") + Digits(idVendaPosterior),
        QStringLiteral("  AND x.idBico = b.idBico"),
        QStringLiteral("  AND x.encerranteFinal BETWEEN a.encerranteFinal AND b.encerranteFinal"),
        QStringLiteral("  AND (x.encerranteFinal > a.encerranteFinal OR x.idVenda > a.idVenda)"),
        QStringLiteral("  AND (x.encerranteFinal < b.encerranteFinal OR x.idVenda < b.idVenda)"),
        QStringLiteral("ORDER BY x.encerranteFinal, x.idVenda"),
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
        QStringLiteral("WHERE idBico = ") + Digits(bico),
        QStringLiteral("  AND encerranteFinal = :encerranteFinal"),
        QStringLiteral("  AND encerranteInicial = :encerranteInicial"),
        QStringLiteral("LIMIT 1"),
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
    if (!Before({earlierFinal.AsCurrency(), gap.idVendaAnterior},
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
    return std::nullopt;
}
