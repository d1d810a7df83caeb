/*
 * Decides whether the litres missing between two neighbouring sales could have left the nozzle,
 * and words the reason when they could not. JudgeGap tests for inverted readings, then for an open
 * sale inside the gap, then for the flow limit; the first hit fixes the reason. A gap that passes
 * all three keeps the default kind, LostFueling, with an empty reason.
 */
#include "audit/gap_judgement.h"

#include <cmath>

#include "audit/chain_rules.h"
#include "calc/cents.h"

namespace {

QString Litres(Currency value, const QLocale &locale) {
    return locale.toString(value.ToDouble(), 'f', 2);
}

// A missing initial reading counts as zero.
Currency InitialOf(const ChainSale &sale) {
    return sale.encerranteInicial.value_or(Currency());
}

// A sale without a final reading is never backwards, which also guards the dereference in
// ReadsBackwardsReason.
bool ReadsBackwards(const ChainSale &sale) {
    return sale.encerranteFinal && *sale.encerranteFinal < InitialOf(sale);
}

QString ReadsBackwardsReason(const ChainSale &sale, const QLocale &locale) {
    return QStringLiteral(
               "A venda %1 tem o encerrante final (%2) abaixo do inicial (%3): leitura invertida. "
               "Estes litros não saíram do bico entre as duas vendas.")
        .arg(sale.idVenda)
        .arg(Litres(*sale.encerranteFinal, locale), Litres(InitialOf(sale), locale));
}

QString FlowReason(Currency litres, std::optional<std::int64_t> seconds, const QLocale &locale) {
    const QString limit =
        QStringLiteral("mais do que um bico entrega (até %1 L por minuto).").arg(kMaxLitresPerMinute);
    // Must stay ahead of the tests below, which dereference seconds.
    if (!seconds)
        return QStringLiteral("%1 L sem data e hora nas duas vendas para medir o tempo: %2")
            .arg(Litres(litres, locale), limit);
    if (*seconds < 0)
        return QStringLiteral(
                   "%1 L sem tempo entre as duas vendas (a anterior no encerrante é mais recente que a "
                   "seguinte): %2")
            .arg(Litres(litres, locale), limit);
    // Whole minutes, cut down: 59 seconds reads "menos de um minuto" and 119 seconds "1 minuto".
    const std::int64_t minutes = *seconds / 60;
    const QString time = minutes < 1 ? QStringLiteral("menos de um minuto")
                         : minutes == 1
                             ? QStringLiteral("1 minuto")
                             : QStringLiteral("%1 minutos").arg(locale.toString(qlonglong(minutes)));
    return QStringLiteral("%1 L em %2: %3").arg(Litres(litres, locale), time, limit);
}

}  // namespace

bool StartsInsideGap(Currency start, Currency from, Currency to) {
    // The bounds are already rounded, so the start must be too. For a gap from 100.00 to 150.00, a
    // start of 99.996 becomes 100.00 and is inside, while 149.996 becomes 150.00 and is outside.
    const Currency rounded = RoundedToCents(start);
    return rounded >= from && rounded < to;
}

QString OpenSaleInsideReason(std::int64_t idVenda, Currency start, const QLocale &locale) {
    return QStringLiteral(
               "A venda %1 não tem encerrante final e começa dentro desta quebra (em %2): estes litros são "
               "dela.")
        .arg(idVenda)
        .arg(Litres(start, locale));
}

std::int64_t SecondsBetween(TDateTime from, TDateTime to) {
    // Date-times count in days. Rounding is needed because a second is not an exact fraction of a
    // day, and truncation could lose one.
    return static_cast<std::int64_t>(std::llround((to - from) * 86400.0));
}

GapJudgement JudgeGap(const ChainSale &earlier, const ChainSale &later, Currency from, Currency to,
                      const std::vector<SaleWithoutFinal> &salesWithoutFinal, const QLocale &locale) {
    GapJudgement judgement;
    std::optional<std::int64_t> seconds;
    if (earlier.dtHrVenda && later.dtHrVenda) seconds = SecondsBetween(*earlier.dtHrVenda, *later.dtHrVenda);
    // Set before the tests, so that every outcome carries it.
    judgement.runsBackwardsInTime = seconds && *seconds < 0;

    const auto discontinuity = [&judgement](QString reason) {
        judgement.kind = GapKind::Discontinuity;
        judgement.reason = std::move(reason);
        return judgement;
    };
    // When both sales are inverted, the earlier one is named.
    for (const ChainSale *sale : {&earlier, &later})
        if (ReadsBackwards(*sale)) return discontinuity(ReadsBackwardsReason(*sale, locale));
    for (const SaleWithoutFinal &sale : salesWithoutFinal)
        if (StartsInsideGap(sale.encerranteInicial, from, to))
            return discontinuity(OpenSaleInsideReason(sale.idVenda, sale.encerranteInicial, locale));
    // FlowReason later receives the seconds as measured, not the zero used for the test, so its
    // text can tell unknown time from negative time.
    const Currency litres = to - from;
    // Without both date-times, or backwards in time, no time is known to lie
    // between the sales: only the one-minute floor counts.
    if (!NozzleCouldDeliver(litres, seconds && *seconds > 0 ? *seconds : 0))
        return discontinuity(FlowReason(litres, seconds, locale));
    return judgement;
}
