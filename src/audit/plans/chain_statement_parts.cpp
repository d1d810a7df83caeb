/*
 * Builds the SQL fragments that the statement builders join into whole queries; apart from
 * OtherDate's alias, x is fixed, so the caller's FROM must declare it.
 */
#include "audit/plans/chain_statement_parts.h"

#include "audit/chain_order.h"
#include "audit/sql_date_literal.h"

QString ChainSaleColumns() {
    return QStringLiteral(
        "x.idBico, x.idVenda, ADDTIME(x.dtVenda, x.hrVenda) AS DtHrVenda, x.encerranteInicial, "
        "x.encerranteFinal");
}

QString OtherDate(const AuditPeriod &period, QChar alias) {
    // NULL NOT BETWEEN gives NULL, which WHERE rejects, hence the IS NULL test. The parentheses
    // keep the OR whole when a caller adds AND.
    return QStringLiteral("(%1.dtVenda IS NULL OR %1.dtVenda NOT BETWEEN ").arg(alias) +
           dataMySQL(period.Start(), 0) + QStringLiteral(" AND ") + dataMySQL(period.End(), 0) + u')';
}

QString NozzleIs(const NozzleStretch &stretch) {
    return QStringLiteral("x.idBico = ") + SqlInteger(stretch.idBico);
}

QString NozzleList(const std::vector<NozzleStretch> &stretches) {
    QStringList nozzles;
    for (const NozzleStretch &stretch : stretches) nozzles << SqlInteger(stretch.idBico);
    // No stretches give an empty text, and MySQL rejects IN (), so callers need at least one.
    return nozzles.join(QStringLiteral(", "));
}

QStringList AnyOf(const QStringList &conditions) {
    QStringList lines;
    // A single condition opens and closes the bracket on one line; an empty list returns no lines.
    for (qsizetype i = 0; i < conditions.size(); ++i)
        lines << (i == 0 ? QStringLiteral("  AND (   ") : QStringLiteral("       OR ")) + conditions[i] +
                     (i + 1 == conditions.size() ? QStringLiteral(")") : QString());
    return lines;
}

QString FromVendas(bool byPrimaryKey) {
    return QStringLiteral("FROM vendas x") +
           (byPrimaryKey ? QStringLiteral(" FORCE INDEX (PRIMARY)") : QString());
}
