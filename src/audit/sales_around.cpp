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

QStringList SalesAroundGapLines(std::int64_t idVendaAnterior, std::int64_t idVendaPosterior) {
    const QString side = QString::number(kSalesAroundEachSide);
    return {
        QStringLiteral("SELECT idVenda, DtHrVenda, encerranteInicial, encerranteFinal, tipo FROM ("),
        QStringLiteral("  (SELECT ") + kColumns,
        QStringLiteral("   FROM vendas a, vendas x"),
        QStringLiteral("   WHERE a.idVenda = ") + Digits(idVendaAnterior),
        QStringLiteral("     AND x.idBico = a.idBico"),
        QStringLiteral("     AND x.encerranteFinal <= a.encerranteFinal"),
        QStringLiteral("     AND (x.encerranteFinal < a.encerranteFinal OR x.idVenda < a.idVenda)"),
        QStringLiteral("   ORDER BY x.encerranteFinal DESC, x.idVenda DESC"),
        QStringLiteral("   LIMIT ") + side + QStringLiteral(")"),
        QStringLiteral("  UNION ALL"),
        QStringLiteral("  (SELECT ") + kColumns,
        QStringLiteral("   FROM vendas x"),
        QStringLiteral("   WHERE x.idVenda IN (") + Digits(idVendaAnterior) + QStringLiteral(", ") +
            Digits(idVendaPosterior) + QStringLiteral("))"),
        QStringLiteral("  UNION ALL"),
        QStringLiteral("  (SELECT ") + kColumns,
        QStringLiteral("   FROM vendas b, vendas x"),
        QStringLiteral("   WHERE b.idVenda = ") + Digits(idVendaPosterior),
        QStringLiteral("     AND x.idBico = b.idBico"),
        QStringLiteral("     AND x.encerranteFinal >= b.encerranteFinal"),
        QStringLiteral("     AND (x.encerranteFinal > b.encerranteFinal OR x.idVenda > b.idVenda)"),
        QStringLiteral("   ORDER BY x.encerranteFinal, x.idVenda"),
        QStringLiteral("   LIMIT ") + side + QStringLiteral(")"),
        QStringLiteral(") AS around"),
        QStringLiteral("ORDER BY encerranteFinal IS NULL, encerranteFinal, idVenda"),
    };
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
