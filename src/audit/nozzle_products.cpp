#include "audit/nozzle_products.h"

#include <set>

#include "audit/gap_table.h"
#include "db/connection.h"
#include "db/query.h"

QStringList NozzleProductsLines(const std::vector<std::int32_t> &nozzles) {
    QStringList numbers;
    for (const std::int32_t nozzle : nozzles) numbers << QString::number(nozzle);
    return {
        QStringLiteral("SELECT"),
        QStringLiteral("  b.idBico,"),
        QStringLiteral("  p.idProduto"),
        QStringLiteral("FROM bicos b"),
        QStringLiteral("  JOIN tanques t ON(t.idTanque = b.idTanque)"),
        QStringLiteral("  JOIN produtos p ON(p.idProduto = t.idProduto)"),
        QStringLiteral("WHERE b.idBico IN (%1)").arg(numbers.join(QStringLiteral(", "))),
    };
}

NozzleProducts ReadNozzleProducts(TZConnection &connection, const TGapTable &table) {
    std::set<std::int32_t> nozzles;
    for (int row = 0; row < table.RecordCount(); ++row) nozzles.insert(table.Row(row).Bico);
    NozzleProducts products;
    if (nozzles.empty()) return products;
    TZQuery query(&connection);
    query.SQL().SetLines(NozzleProductsLines({nozzles.begin(), nozzles.end()}));
    query.Open();
    if (query.Eof()) return products;
    const TZField &nozzle = query.FieldByName(QStringLiteral("idBico"));
    const TZField &product = query.FieldByName(QStringLiteral("idProduto"));
    for (; !query.Eof(); query.Next()) products[nozzle.AsInteger()] = product.AsVariant().ToInt64();
    return products;
}
