#include "audit/plans/chain_index_statements.h"

#include "audit/chain_order.h"
#include "audit/plans/chain_statement_parts.h"

QStringList StretchCountLines(const std::vector<NozzleStretch> &stretches) {
    // One index range a nozzle, counted without reading a row. The readings
    // alone bound it: a sale that ties the first or the last reading but
    // stands outside the stretch by its id only raises the count, and then
    // the dives read the stretch exactly. Each part tests its own nozzle's
    // range only, which halves the count's cost over one OR of them all.
    QStringList lines;
    for (const NozzleStretch &stretch : stretches) {
        if (!lines.isEmpty()) lines << QStringLiteral("UNION ALL");
        lines << QStringLiteral("SELECT %1 AS idBico, COUNT(*) AS Vendas FROM vendas x")
                     .arg(SqlInteger(stretch.idBico))
              << QStringLiteral(" WHERE x.idBico = %1 AND x.encerranteFinal BETWEEN %2 AND %3")
                     .arg(SqlInteger(stretch.idBico), SqlDecimal(*stretch.first.encerranteFinal),
                          SqlDecimal(*stretch.last.encerranteFinal));
    }
    return lines;
}

QStringList ChainDivesLines(const AuditPeriod &period, const std::vector<NozzleStretch> &stretches,
                            const std::vector<NozzleStretch> &withOtherDatesInside) {
    const QString otherDate = OtherDate(period);
    // Each nozzle's open sales of other dates: one index range each.
    QStringList lines{QStringLiteral("(SELECT ") + ChainSaleColumns(), QStringLiteral(" FROM vendas x"),
                      QStringLiteral(" WHERE x.idBico IN (") + NozzleList(stretches) +
                          QStringLiteral(") AND x.encerranteFinal IS NULL"),
                      QStringLiteral("  AND ") + otherDate + u')'};
    // The sale just before each stretch: one entry read backwards. Every
    // sale below the period's first reading is of another date. The entry is
    // found in the index alone, then its row read by key: a backward range
    // that needs the rows costs MySQL about 5 ms a nozzle, this 1.
    for (const NozzleStretch &stretch : stretches) {
        lines << QStringLiteral("UNION ALL") << QStringLiteral("(SELECT ") + ChainSaleColumns()
              << QStringLiteral(" FROM vendas x")
              << QStringLiteral(" WHERE x.idVenda = (SELECT x.idVenda FROM vendas x")
              << QStringLiteral("  WHERE ") + NozzleIs(stretch) +
                     QStringLiteral(" AND x.encerranteFinal IS NOT NULL")
              << QStringLiteral("   AND ") + SqlBefore(QStringLiteral("x"), stretch.first)
              << QStringLiteral("  ORDER BY ") + SqlChainOrder(QStringLiteral("x"), true)
              << QStringLiteral("  LIMIT 1))");
    }
    if (!withOtherDatesInside.empty()) {
        QStringList conditions;
        for (const NozzleStretch &stretch : withOtherDatesInside)
            conditions << u'(' + NozzleIs(stretch) + QStringLiteral(" AND ") +
                              SqlWithin(QStringLiteral("x"), stretch.first, stretch.last) + u')';
        lines << QStringLiteral("UNION ALL") << QStringLiteral("(SELECT ") + ChainSaleColumns()
              << QStringLiteral(" FROM vendas x") << QStringLiteral(" WHERE ") + otherDate;
        QStringList any = AnyOf(conditions);
        any.last() += u')';
        lines << any;
    }
    return lines;
}
