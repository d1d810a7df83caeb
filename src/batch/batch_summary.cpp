/*
 * Turns the outcomes of a run into the summary's bytes, the process's exit code and a terminal
 * line. Nothing is kept between calls: the results depend on the outcomes, the period and the
 * locale passed in. An outcome's sums exist only when Analysed() holds, so SummaryCsv and
 * BatchExitCode test that before they read them.
 */
#include "batch/batch_summary.h"

#include <QStringList>
#include <algorithm>

#include "exports/display_format.h"
#include "exports/gap_export.h"
#include "exports/visible_text.h"

namespace {

QString Litres(const GapSum &sum, const QLocale &locale) {
    return FormatPlain(sum.litres.ToDouble(), 2, locale);
}

// The number of decimals follows the locale's currency, where Litres has a fixed two.
QString Money(const GapSum &sum, const QLocale &locale) {
    return FormatPlain(sum.total.ToDouble(), CurrencyDecimals(locale), locale);
}

}  // namespace

QByteArray SummaryCsv(const std::vector<StationOutcome> &outcomes, const AuditPeriod &period,
                      const QLocale &locale) {
    const QChar separator = CsvSeparator(locale);
    const QString iso = QStringLiteral("yyyy-MM-dd");
    const QString days =
        QStringLiteral("%1 a %2").arg(period.FirstDay().toString(iso), period.LastDay().toString(iso));
    QString text =
        CsvLine({QStringLiteral("Posto"), QStringLiteral("Servidor"), QStringLiteral("Período"),
                 QStringLiteral("Abastecimentos perdidos"), QStringLiteral("Litros"), QStringLiteral("Total"),
                 QStringLiteral("Descontinuidades"), QStringLiteral("Situação")},
                separator);
    for (const StationOutcome &outcome : outcomes) {
        // A failed station has no sums to read. Its four empty cells keep the row at the heading's
        // eight columns, so the error still falls under Situação.
        if (!outcome.Analysed()) {
            text += CsvLine({VisibleText(outcome.name),
                             VisibleText(outcome.server),
                             days,
                             {},
                             {},
                             {},
                             {},
                             QStringLiteral("Erro: ") + VisibleText(outcome.error)},
                            separator);
            continue;
        }
        const GapSum &sum = *outcome.sums;
        text += CsvLine(
            {VisibleText(outcome.name), VisibleText(outcome.server), days, QString::number(sum.lostFuelings),
             Litres(sum, locale), Money(sum, locale), QString::number(sum.discontinuities),
             sum.lostFuelings > 0 ? QStringLiteral("Abastecimentos perdidos")
                                  : QStringLiteral("Sem abastecimentos perdidos")},
            separator);
    }
    // The mark must be the first bytes: spreadsheet programs use it to tell UTF-8, and accents
    // could be misread without it.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

int BatchExitCode(const std::vector<StationOutcome> &outcomes) {
    // Failures are looked for first, because the second test reads sums unchecked. One failed
    // station and one with 3 lost fuelings give 2, not 1; an empty list gives 0.
    if (std::any_of(outcomes.begin(), outcomes.end(), [](const StationOutcome &o) { return !o.Analysed(); }))
        return 2;
    if (std::any_of(outcomes.begin(), outcomes.end(),
                    [](const StationOutcome &o) { return o.sums->lostFuelings > 0; }))
        return 1;
    return 0;
}

QString ProgressLine(const StationOutcome &outcome, const QLocale &locale) {
    const QString time = locale.toString(outcome.seconds, 'f', 1);
    // Precondition: the outcome is analysed, as sums is read here without a test.
    const GapSum &sum = *outcome.sums;
    return QStringLiteral("%1: %2 abastecimentos perdidos, %3 L, total %4, %5 descontinuidades (%6 s)")
        .arg(outcome.name)
        .arg(sum.lostFuelings)
        .arg(Litres(sum, locale), FormatCurrencyAmount(sum.total.ToDouble(), locale))
        .arg(sum.discontinuities)
        .arg(time);
}
