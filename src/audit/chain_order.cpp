/*
 * Defines the order of a nozzle's chain, by final reading and then by sale id, once for sales in
 * memory and once as SQL text. Sales sorted here are merged with rows sorted by the server, so a
 * change to one form has to be made in the other as well.
 */
#include "audit/chain_order.h"

ChainPlace PlaceOf(const ChainSale &sale) {
    return {sale.encerranteFinal, sale.idVenda};
}

bool PlaceBefore(const ChainPlace &a, const ChainPlace &b) {
    // No reading sorts first, as NULL does in the server's ascending order.
    if (a.encerranteFinal.has_value() != b.encerranteFinal.has_value()) return !a.encerranteFinal;
    // Both have a reading here or neither has, so testing one is enough. Two open sales, or two
    // equal readings, fall through to the id.
    if (a.encerranteFinal && *a.encerranteFinal != *b.encerranteFinal)
        return *a.encerranteFinal < *b.encerranteFinal;
    return a.idVenda < b.idVenda;
}

bool ChainBefore(const ChainSale &a, const ChainSale &b) {
    if (a.idBico != b.idBico) return a.idBico < b.idBico;
    return PlaceBefore(PlaceOf(a), PlaceOf(b));
}

QStringList ChainOrderColumns() {
    return {QStringLiteral("idBico"), QStringLiteral("encerranteFinal"), QStringLiteral("idVenda")};
}

QString SqlInteger(std::int64_t value) {
    return QString::number(value);
}

// Built from the raw ten-thousandths without floating point, so the literal is exact: -12345 gives
// -1.2345, and 50 gives 0.0050.
QString SqlDecimal(Currency value) {
    const std::int64_t raw = value.Raw();
    // The magnitude as unsigned, so that the most negative amount has one too.
    const std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : raw;
    return QStringLiteral("%1%2.%3")
        .arg(raw < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 10000)
        .arg(magnitude % 10000, 4, 10, QChar(u'0'));
}

QString SqlBefore(const QString &x, const ChainPlace &p) {
    const QString id = SqlInteger(p.idVenda);
    if (!p.encerranteFinal)
        return QStringLiteral("(%1.encerranteFinal IS NULL AND %1.idVenda < %2)").arg(x, id);
    const QString reading = SqlDecimal(*p.encerranteFinal);
    // A comparison with NULL is not true in SQL, so open sales need the IS NULL branch to count as
    // before.
    return QStringLiteral(
               "(%1.encerranteFinal < %2 OR %1.encerranteFinal IS NULL"
               " OR (%1.encerranteFinal = %2 AND %1.idVenda < %3))")
        .arg(x, reading, id);
}

QString SqlWithin(const QString &x, const ChainPlace &first, const ChainPlace &last) {
    // The outer BETWEEN is what the index reads; the two tie conditions keep
    // the sales beside the ends out.
    const QString low = SqlDecimal(first.encerranteFinal.value_or(Currency()));
    const QString high = SqlDecimal(last.encerranteFinal.value_or(Currency()));
    // From reading 100 with id 5 to 200 with id 9, a sale at 100 with id 4 fails the first tie
    // condition and one at 200 with id 10 the second.
    return QStringLiteral(
               "(%1.encerranteFinal BETWEEN %2 AND %3"
               " AND (%1.encerranteFinal > %2 OR %1.idVenda >= %4)"
               " AND (%1.encerranteFinal < %3 OR %1.idVenda <= %5))")
        .arg(x, low, high, SqlInteger(first.idVenda), SqlInteger(last.idVenda));
}

QString SqlBeforeRow(const QString &x, const QString &y) {
    // The <=> operator also holds between two NULLs, where = does not, so two open sales are still
    // ordered by id.
    return QStringLiteral(
               "(%1.encerranteFinal < %2.encerranteFinal"
               " OR (%1.encerranteFinal IS NULL AND %2.encerranteFinal IS NOT NULL)"
               " OR (%1.encerranteFinal <=> %2.encerranteFinal AND %1.idVenda < %2.idVenda))")
        .arg(x, y);
}

QString SqlAfterRow(const QString &x, const QString &y) {
    return SqlBeforeRow(y, x);
}

QString SqlChainOrder(const QString &x, bool reverse) {
    const QString direction = reverse ? QStringLiteral(" DESC") : QString();
    // The direction goes on both columns; reversing only one would put the wrong sale first among
    // equal readings.
    return QStringLiteral("%1.encerranteFinal%2, %1.idVenda%2").arg(x, direction);
}
