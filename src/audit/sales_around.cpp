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
// idVenda) reads; the chain comparison keeps the sale itself out.
QStringList OneSideLines(const QString &a, std::int64_t idVenda, bool before) {
    const QString x = QStringLiteral("x");
    const QString within = before ? QStringLiteral("<=") : QStringLiteral(">=");
    return {
        QStringLiteral("  (SELECT ") + kColumns,
        QStringLiteral("   FROM vendas %1, vendas x").arg(a),
        QStringLiteral("   WHERE %1.idVenda = ").arg(a) + SqlInteger(idVenda),
        QStringLiteral("     AND x.idBico = %1.idBico").arg(a),
        QStringLiteral("     AND x.encerranteFinal %2 %1.encerranteFinal").arg(a, within),
        QStringLiteral("     AND ") + (before ? SqlBeforeRow(x, a) : SqlAfterRow(x, a)),
        QStringLiteral("   ORDER BY ") + SqlChainOrder(x, before),
        QStringLiteral("   LIMIT %1)").arg(kSalesAroundEachSide),
    };
}

}  // namespace

QStringList SalesAroundGapLines(const GapSales &sales) {
    QStringList lines{
        QStringLiteral("SELECT idVenda, DtHrVenda, encerranteInicial, encerranteFinal, tipo FROM (")};
    lines << OneSideLines(QStringLiteral("a"), sales.idVendaAnterior, true);
    lines << QStringLiteral("  UNION ALL") << QStringLiteral("  (SELECT ") + kColumns
          << QStringLiteral("   FROM vendas x")
          << QStringLiteral("   WHERE x.idVenda IN (") + SqlInteger(sales.idVendaAnterior) +
                 QStringLiteral(", ") + SqlInteger(sales.idVendaPosterior) + QStringLiteral("))");
    lines << QStringLiteral("  UNION ALL");
    lines << OneSideLines(QStringLiteral("b"), sales.idVendaPosterior, false);
    // The nozzle's open sales, of any date, that start from the gap's start
    // (a hundredth below, for the rounding) to the later sale's end: one
    // inside the gap owns its litres, and the operator sees it here.
    lines << QStringLiteral("  UNION ALL") << QStringLiteral("  (SELECT ") + kColumns
          << QStringLiteral("   FROM vendas a, vendas b, vendas x")
          << QStringLiteral("   WHERE a.idVenda = ") + SqlInteger(sales.idVendaAnterior)
          << QStringLiteral("     AND b.idVenda = ") + SqlInteger(sales.idVendaPosterior)
          << QStringLiteral("     AND x.idBico = b.idBico AND x.encerranteFinal IS NULL")
          << QStringLiteral(
                 "     AND x.encerranteInicial BETWEEN a.encerranteFinal - 0.01 AND b.encerranteFinal)");
    lines << QStringLiteral(") AS around")
          << QStringLiteral("ORDER BY encerranteFinal IS NULL, encerranteFinal, idVenda");
    return lines;
}

QStringList SalesAroundInOnePassLines(const GapSales &sales, bool byPrimaryKey) {
    const QString x = QStringLiteral("x");
    const QString ids =
        SqlInteger(sales.idVendaAnterior) + QStringLiteral(", ") + SqlInteger(sales.idVendaPosterior);
    const QString around = QString::number(kSalesAroundEachSide);
    // Each sale of the nozzle is read once and given its side: 0 the gap's
    // two sales and the open sales shown, 1 below the earlier sale, 2 above
    // the later one, 3 none; then the nearest of each side are numbered.
    return {
        QStringLiteral("SELECT idVenda, DtHrVenda, encerranteInicial, encerranteFinal, tipo FROM ("),
        QStringLiteral("  SELECT s.*,"),
        QStringLiteral("    ROW_NUMBER() OVER (PARTITION BY s.Lado ORDER BY ") +
            SqlChainOrder(QStringLiteral("s"), true) + QStringLiteral(") AS Abaixo,"),
        QStringLiteral("    ROW_NUMBER() OVER (PARTITION BY s.Lado ORDER BY ") +
            SqlChainOrder(QStringLiteral("s")) + QStringLiteral(") AS Acima"),
        QStringLiteral("  FROM ("),
        QStringLiteral("    SELECT ") + kColumns + u',',
        QStringLiteral("      CASE WHEN x.idVenda IN (") + ids + QStringLiteral(") THEN 0"),
        QStringLiteral("           WHEN x.encerranteFinal IS NULL THEN IF(x.encerranteInicial BETWEEN "
                       "a.encerranteFinal - 0.01 AND b.encerranteFinal, 0, 3)"),
        QStringLiteral("           WHEN ") + SqlBeforeRow(x, QStringLiteral("a")) + QStringLiteral(" THEN 1"),
        QStringLiteral("           WHEN ") + SqlAfterRow(x, QStringLiteral("b")) + QStringLiteral(" THEN 2"),
        QStringLiteral("           ELSE 3 END AS Lado"),
        QStringLiteral("    FROM vendas a, vendas b, vendas x") +
            (byPrimaryKey ? QStringLiteral(" FORCE INDEX (PRIMARY)") : QString()),
        QStringLiteral("    WHERE a.idVenda = ") + SqlInteger(sales.idVendaAnterior) +
            QStringLiteral(" AND b.idVenda = ") + SqlInteger(sales.idVendaPosterior) +
            QStringLiteral(" AND x.idBico = b.idBico"),
        QStringLiteral("  ) AS s"),
        QStringLiteral(") AS around"),
        QStringLiteral("WHERE Lado = 0 OR (Lado = 1 AND Abaixo <= ") + around +
            QStringLiteral(") OR (Lado = 2 AND Acima <= ") + around + u')',
        QStringLiteral("ORDER BY encerranteFinal IS NULL, encerranteFinal, idVenda"),
    };
}

std::vector<SaleAround> ReadSalesAround(TZConnection &connection, const Gap &gap) {
    // With the chain index each side is a few index entries; without it one
    // pass over the nozzle's sales (or the table) reads all sides at once.
    const StationIndexes indexes = ReadStationIndexes(connection);
    TZQuery query(&connection);
    query.SQL().SetLines(indexes.chainIndex ? SalesAroundGapLines(gap.Sales())
                                            : SalesAroundInOnePassLines(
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
