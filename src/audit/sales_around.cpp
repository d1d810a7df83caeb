#include "audit/sales_around.h"

#include "audit/chain_order.h"
#include "audit/station_indexes.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

const QString kColumns = QStringLiteral(
    "x.idVenda, ADDTIME(x.dtVenda, x.hrVenda) AS DtHrVenda, x.encerranteInicial, x.encerranteFinal, x.tipo");

// The sales of the nozzle on one side of a sale in chain order, nearest
// first: `before` the ones below it, otherwise the ones above it. The
// reading's bound is the range an index on (idBico, encerranteFinal,
// idVenda) reads; the chain comparison keeps the sale itself out. `hint`
// follows the table's name of x.
QStringList OneSideLines(const QString &a, std::int64_t idVenda, bool before, const QString &hint) {
    const QString x = QStringLiteral("x");
    const QString within = before ? QStringLiteral("<=") : QStringLiteral(">=");
    return {
        QStringLiteral("  (SELECT ") + kColumns,
        QStringLiteral("   FROM vendas %1, vendas x").arg(a) + hint,
        QStringLiteral("   WHERE %1.idVenda = ").arg(a) + SqlInteger(idVenda),
        QStringLiteral("     AND x.idBico = %1.idBico").arg(a),
        QStringLiteral("     AND x.encerranteFinal %2 %1.encerranteFinal").arg(a, within),
        QStringLiteral("     AND ") + (before ? SqlBeforeRow(x, a) : SqlAfterRow(x, a)),
        QStringLiteral("   ORDER BY ") + SqlChainOrder(x, before),
        QStringLiteral("   LIMIT %1)").arg(kSalesAroundEachSide),
    };
}

// Each side a part of its own, nearest first under LIMIT: no window
// function, so that every server from MySQL 5.5 and MariaDB 5.5 takes it.
QStringList SalesAroundLines(const GapSales &sales, const QString &hint) {
    QStringList lines{
        QStringLiteral("SELECT idVenda, DtHrVenda, encerranteInicial, encerranteFinal, tipo FROM (")};
    lines << OneSideLines(QStringLiteral("a"), sales.idVendaAnterior, true, hint);
    lines << QStringLiteral("  UNION ALL") << QStringLiteral("  (SELECT ") + kColumns
          << QStringLiteral("   FROM vendas x")
          << QStringLiteral("   WHERE x.idVenda IN (") + SqlInteger(sales.idVendaAnterior) +
                 QStringLiteral(", ") + SqlInteger(sales.idVendaPosterior) + QStringLiteral("))");
    lines << QStringLiteral("  UNION ALL");
    lines << OneSideLines(QStringLiteral("b"), sales.idVendaPosterior, false, hint);
    // The nozzle's open sales, of any date, that start from the gap's start
    // (a hundredth below, for the rounding) to the later sale's end: one
    // inside the gap owns its litres, and the operator sees it here.
    lines << QStringLiteral("  UNION ALL") << QStringLiteral("  (SELECT ") + kColumns
          << QStringLiteral("   FROM vendas a, vendas b, vendas x") + hint
          << QStringLiteral("   WHERE a.idVenda = ") + SqlInteger(sales.idVendaAnterior)
          << QStringLiteral("     AND b.idVenda = ") + SqlInteger(sales.idVendaPosterior)
          << QStringLiteral("     AND x.idBico = b.idBico AND x.encerranteFinal IS NULL")
          << QStringLiteral(
                 "     AND x.encerranteInicial BETWEEN a.encerranteFinal - 0.01 AND b.encerranteFinal)");
    lines << QStringLiteral(") AS around")
          << QStringLiteral("ORDER BY encerranteFinal IS NULL, encerranteFinal, idVenda");
    return lines;
}

}  // namespace

QStringList SalesAroundGapLines(const GapSales &sales) {
    return SalesAroundLines(sales, QString());
}

QStringList SalesAroundWithoutChainIndexLines(const GapSales &sales, bool byPrimaryKey) {
    // Without an index that leads with idBico each part reads the table in
    // its own order rather than through an index that does not narrow it.
    return SalesAroundLines(sales, byPrimaryKey ? QStringLiteral(" FORCE INDEX (PRIMARY)") : QString());
}

std::vector<SaleAround> ReadSalesAround(TZConnection &connection, const Gap &gap) {
    // With the chain index each part is a few index entries; without it each
    // reads the nozzle's sales (or the table) once.
    const StationIndexes indexes = ReadStationIndexes(connection);
    TZQuery query(&connection);
    query.SQL().SetLines(indexes.chainIndex ? SalesAroundGapLines(gap.Sales())
                                            : SalesAroundWithoutChainIndexLines(
                                                  gap.Sales(), indexes.primaryKey && !indexes.nozzleIndex));
    query.Open();
    TZField &id = query.FieldByName(QStringLiteral("idVenda"));
    TZField &when = query.FieldByName(QStringLiteral("DtHrVenda"));
    TZField &inicial = query.FieldByName(QStringLiteral("encerranteInicial"));
    TZField &final_ = query.FieldByName(QStringLiteral("encerranteFinal"));
    TZField &tipo = query.FieldByName(QStringLiteral("tipo"));
    std::vector<SaleAround> sales;
    for (; !query.Eof(); query.Next()) {
        SaleAround sale;
        sale.idVenda = id.AsVariant().ToInt64();
        if (!when.IsNull()) sale.when = when.AsDateTime();
        if (!inicial.IsNull()) sale.encerranteInicial = inicial.AsCurrency();
        if (!final_.IsNull()) sale.encerranteFinal = final_.AsCurrency();
        sale.tipo = tipo.AsString();
        sale.ofTheGap = sale.idVenda == gap.idVendaAnterior || sale.idVenda == gap.idVendaPosterior;
        sales.push_back(std::move(sale));
    }
    return sales;
}
