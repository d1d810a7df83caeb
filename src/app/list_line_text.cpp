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

QString Counted(int count, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

QString Litres(Currency litres, const QLocale &locale) {
    return DisplayText(DisplayKind::Grouped2, litres.ToDouble(), locale) + QStringLiteral(" L");
}

QString Money(Currency total, const QLocale &locale) {
    return DisplayText(DisplayKind::Currency, total.ToDouble(), locale);
}

}  // namespace

QString DatabaseOnHostText(const QString &database, const QString &host) {
    return QStringLiteral("%1 em %2").arg(database, host);
}

QString ListLineText(const GapReportHeading &list, const GapSum &sum, int rowsTakenOff,
                     const QLocale &locale) {
    const QString nozzle = !list.period.EveryNozzle() ? QStringLiteral("bico %1").arg(list.period.Nozzle())
                                                      : QStringLiteral("todos os bicos");
    QString text = QStringLiteral("%1, %2, %3: ")
                       .arg(DatabaseOnHostText(list.database, HostPortText(list.host, list.port)),
                            Period(list, locale), nozzle);
    if (sum.lostFuelings == 0 && sum.discontinuities == 0 && rowsTakenOff == 0)
        return text + QStringLiteral("nenhuma quebra.");
    text += QStringLiteral("%1, %2, %3; %4.")
                .arg(Counted(sum.lostFuelings, "abastecimento perdido", "abastecimentos perdidos"),
                     Litres(sum.litres, locale), Money(sum.total, locale),
                     Counted(sum.discontinuities, "descontinuidade", "descontinuidades"));
    if (rowsTakenOff > 0)
        text += u' ' + Counted(rowsTakenOff, "linha tirada da lista.", "linhas tiradas da lista.");
    return text;
}

QString EmptyListText(const GapReportHeading &list, const QLocale &locale) {
    const QString nozzle = !list.period.EveryNozzle() ? QStringLiteral("no bico %1").arg(list.period.Nozzle())
                                                      : QStringLiteral("em nenhum bico");
    return QStringLiteral("Nenhuma quebra de %1 %2.").arg(Period(list, locale), nozzle);
}

QString SaleWrittenText(std::int64_t idVenda, Currency litres, Currency total, const QLocale &locale) {
    return QStringLiteral("Venda %1 gravada: %2, %3.")
        .arg(idVenda)
        .arg(Litres(litres, locale), Money(total, locale));
}
