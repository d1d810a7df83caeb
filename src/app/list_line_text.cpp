/*
 * Builds the Portuguese sentences that describe a gap list, a cancelled analysis, a refused period
 * and a written sale. Everything is computed from the arguments and the given locale; no state is
 * kept and no window is touched. The helpers in the unnamed namespace format dates, counts, litres
 * and money, so sentences that share a value show it alike. ListLineText and EmptyListText both
 * choose their wording by EmptyListReason, with NoGap leaving the switch for the closing sentence.
 */
#include "app/list_line_text.h"

#include "audit/date_time_text.h"
#include "audit/server_error_hint.h"
#include "exports/grid_columns.h"

namespace {

QString Period(const GapReportHeading &list, const QLocale &locale) {
    const QString format = ShortDateFormat(locale);
    return QStringLiteral("%1 a %2").arg(locale.toString(list.period.FirstDay(), format),
                                         locale.toString(list.period.LastDay(), format));
}

// With the thousands separator: "12.992".
QString Counted(int count, const char *one, const char *many, const QLocale &locale) {
    // Only exactly 1 takes the singular, so an empty count reads "0 descontinuidades".
    return QStringLiteral("%1 %2").arg(locale.toString(count), QString::fromUtf8(count == 1 ? one : many));
}

// The unit is added here because the Grouped2 text is a bare number; the conversion to double
// serves display only.
QString Litres(Currency litres, const QLocale &locale) {
    return DisplayText(DisplayKind::Grouped2, litres.ToDouble(), locale) + QStringLiteral(" L");
}

QString Money(Currency total, const QLocale &locale) {
    return DisplayText(DisplayKind::Currency, total.ToDouble(), locale);
}

}  // namespace

// Both names go into one arg call, so a "%2" inside the database name stays text and is not filled
// with the host.
QString DatabaseOnHostText(const QString &database, const QString &host) {
    return QStringLiteral("%1 em %2").arg(database, host);
}

QString ListLineText(const GapReportHeading &list, const GapSum &sum, int rowsTakenOff, const QLocale &locale,
                     EmptyListReason why) {
    const QString nozzle = !list.period.EveryNozzle() ? QStringLiteral("bico %1").arg(list.period.Nozzle())
                                                      : QStringLiteral("todos os bicos");
    QString text = QStringLiteral("%1, %2, %3: ")
                       .arg(DatabaseOnHostText(list.database, HostPortText(list.host, list.port)),
                            Period(list, locale), nozzle);
    // The reason counts only when all three numbers are zero. A list the user emptied by hand
    // still has rowsTakenOff above 0, so it gets the zero sums and the count of rows removed, not
    // "nenhuma quebra.".
    if (sum.lostFuelings == 0 && sum.discontinuities == 0 && rowsTakenOff == 0) {
        switch (why) {
            case EmptyListReason::NoSales:
                return text + QStringLiteral("nenhuma venda no período.");
            case EmptyListReason::NoSuchNozzle:
                return text + QStringLiteral("o bico %1 não existe neste posto.").arg(list.period.Nozzle());
            case EmptyListReason::NoGap:
                break;
        }
        return text + QStringLiteral("nenhuma quebra.");
    }
    // ListStatusLine splits a list line at its last ": " to keep the sums when space is short, so
    // nothing added after the heading may contain a colon followed by a space.
    text += QStringLiteral("%1, %2, %3; %4.")
                .arg(Counted(sum.lostFuelings, "abastecimento perdido", "abastecimentos perdidos", locale),
                     Litres(sum.litres, locale), Money(sum.total, locale),
                     Counted(sum.discontinuities, "descontinuidade", "descontinuidades", locale));
    // The phrases bring their own full stop: 3 rows add " 3 linhas tiradas da lista." after the
    // finished sentence.
    if (rowsTakenOff > 0)
        text += u' ' + Counted(rowsTakenOff, "linha tirada da lista.", "linhas tiradas da lista.", locale);
    return text;
}

QString EmptyListText(const GapReportHeading &list, const QLocale &locale, EmptyListReason why) {
    const QString nozzle = !list.period.EveryNozzle() ? QStringLiteral("no bico %1").arg(list.period.Nozzle())
                                                      : QStringLiteral("em nenhum bico");
    switch (why) {
        case EmptyListReason::NoSales:
            return QStringLiteral("Nenhuma venda de %1 %2.").arg(Period(list, locale), nozzle);
        // The nozzle number is filled in first because digits cannot form a new marker, which a
        // database name could.
        case EmptyListReason::NoSuchNozzle:
            return QStringLiteral("O bico %1 não existe em %2: confira o número em Bico.")
                .arg(list.period.Nozzle())
                .arg(list.database);
        case EmptyListReason::NoGap:
            break;
    }
    return QStringLiteral("Nenhuma quebra de %1 %2.").arg(Period(list, locale), nozzle);
}

// The end date comes second in the parameters but first in the sentence.
QString EndBeforeStartText(QDate start, QDate end, const QLocale &locale) {
    const QString format = ShortDateFormat(locale);
    return QStringLiteral("A data final %1 é anterior à inicial %2: nada foi analisado.")
        .arg(locale.toString(end, format), locale.toString(start, format));
}

QString AnalysisCancelledText(bool listKept) {
    return listKept ? QStringLiteral("Análise cancelada; a lista continua a de antes.")
                    : QStringLiteral("Análise cancelada; ainda não há lista.");
}

QString NothingSelectedText(bool writes) {
    return writes ? QStringLiteral("Nenhuma quebra selecionada: nada foi gravado.")
                  : QStringLiteral("Nenhuma quebra selecionada.");
}

// The sale's number goes through plain arg, without the locale, so it shows no thousands
// separator: 100001, not 100.001.
QString SaleWrittenText(std::int64_t idVenda, Currency litres, Currency total, const QLocale &locale) {
    return QStringLiteral("Venda %1 gravada: %2, %3.")
        .arg(idVenda)
        .arg(Litres(litres, locale), Money(total, locale));
}
