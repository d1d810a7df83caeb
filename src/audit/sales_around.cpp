#include "audit/sales_around.h"

#include "db/connection.h"
#include "db/query.h"

namespace {

QString Digits(std::int64_t value) {
    return QString::number(value);
}

const QString kColumns = QStringLiteral(
    "x.idVenda, ADDTIME(x.dtVenda, x.hrVenda) AS DtHrVenda, x.encerranteInicial, x.encerranteFinal, x.tipo");

}  // namespace

namespace {

// The sales of the nozzle on one side of a sale in chain order, nearest
// first: `before` the ones below it, otherwise the ones above it.
QStringList OneSideLines(const QString &alias, std::int64_t idVenda, bool before) {
    const QString a = alias;
    const QChar beyond = before ? u'<' : u'>';
    const QString within = before ? QStringLiteral("<=") : QStringLiteral(">=");
    const QString direction = before ? QStringLiteral(" DESC") : QString();
    return {
        QStringLiteral("  (SELECT ") + kColumns,
        QStringLiteral("   FROM vendas %1, vendas x").arg(a),
        QStringLiteral("   WHERE %1.idVenda = ").arg(a) + Digits(idVenda),
        QStringLiteral("     AND x.idBico = %1.idBico").arg(a),
        QStringLiteral("     AND x.encerranteFinal %2 %1.encerranteFinal").arg(a, within),
        QStringLiteral("     AND (x.encerranteFinal %2 %1.encerranteFinal OR x.idVenda %2 %1.idVenda)")
            .arg(a, beyond),
        QStringLiteral("   ORDER BY x.encerranteFinal%1, x.idVenda%1").arg(direction),
        QStringLiteral("   LIMIT %1)").arg(kSalesAroundEachSide),
    };
}

}  // namespace

QStringList SalesAroundGapLines(std::int64_t idVendaAnterior, std::int64_t idVendaPosterior) {
    QStringList lines{
        QStringLiteral("SELECT idVenda, DtHrVenda, encerranteInicial, encerranteFinal, tipo FROM (")};
    lines << OneSideLines(QStringLiteral("a"), idVendaAnterior, true);
    lines << QStringLiteral("  UNION ALL") << QStringLiteral("  (SELECT ") + kColumns
          << QStringLiteral("   FROM vendas x")
          << QStringLiteral("   WHERE x.idVenda IN (") + Digits(idVendaAnterior) + QStringLiteral(", ") +
                 Digits(idVendaPosterior) + QStringLiteral("))");
    lines << QStringLiteral("  UNION ALL");
    lines << OneSideLines(QStringLiteral("b"), idVendaPosterior, false);
    lines << QStringLiteral(") AS around")
          << QStringLiteral("ORDER BY encerranteFinal IS NULL, encerranteFinal, idVenda");
    return lines;
}

std::vector<SaleAround> ReadSalesAround(TZConnection &connection, const Gap &gap) {
    TZQuery query(&connection);
    query.SQL().SetLines(SalesAroundGapLines(gap.idVendaAnterior, gap.idVendaPosterior));
    query.Open();
    TZField &id = query.FieldByName(QStringLiteral("idVenda"));
    TZField &when = query.FieldByName(QStringLiteral("DtHrVenda"));
    TZField &inicial = query.FieldByName(QStringLiteral("encerranteInicial"));
    TZField &final_ = query.FieldByName(QStringLiteral("encerranteFinal"));
    TZField &tipo = query.FieldByName(QStringLiteral("tipo"));
    std::vector<SaleAround> sales;
    for (; !query.Eof(); query.Next()) {
        SaleAround sale;
        sale.IdVenda = id.AsVariant().ToInt64();
        if (!when.IsNull()) sale.When = when.AsDateTime();
        if (!inicial.IsNull()) sale.EncerranteInicial = inicial.AsCurrency();
        if (!final_.IsNull()) sale.EncerranteFinal = final_.AsCurrency();
        sale.Tipo = tipo.AsString();
        sale.OfTheGap = sale.IdVenda == gap.idVendaAnterior || sale.IdVenda == gap.idVendaPosterior;
        sales.push_back(std::move(sale));
    }
    return sales;
}
