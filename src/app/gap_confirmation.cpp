/*
 * Turns a gap, the plan for its lost fueling and the sales around it into the Portuguese text of
 * the message boxes; it only formats what it is given. GapConfirmationDetails builds the
 * confirmation and asks two note functions for extra lines, where an empty string means there is
 * nothing to add. Those notes come from comparing the gap as listed with the plan as it will be
 * written. SalesAroundText stands apart, so that the boxes and the sales window can share it.
 */
#include "app/gap_confirmation.h"

#include <QStringList>

#include "audit/date_time_text.h"
#include "exports/grid_columns.h"

QString BackwardsInTimeWarning() {
    return QStringLiteral(
        "Atenção: aqui o encerrante volta no tempo (a venda anterior é mais recente que a seguinte). "
        "Pode ser virada do encerrante, troca de placa ou dado editado, e não abastecimento perdido.");
}

// A gap without a listed price never equals the plan's price, so it gets the note too, with
// "vazio" in place of the number.
QString PriceNotTheListsNote(const Gap &gap, const LostFuelingPlan &plan, const QLocale &locale) {
    const TAbastecimento &a = plan.Abastecimento;
    if (gap.valUn == a.ValUn) return {};
    const QString listed = gap.valUn ? PriceText(*gap.valUn, locale) : QStringLiteral("vazio");
    return QStringLiteral(
               "O preço gravado (%1) é o do item da venda seguinte (%2), não o Val. Un da lista "
               "(%3), que é o preço atual do bico.")
        .arg(PriceText(a.ValUn, locale))
        .arg(gap.idVendaPosterior)
        .arg(listed);
}

QString EndBelowTheLaterSaleNote(const Gap &gap, const LostFuelingPlan &plan, const QLocale &locale) {
    const TAbastecimento &a = plan.Abastecimento;
    // The second test also guards the dereference below: without the later sale's end there is
    // nothing to compare with, so no note is made.
    if (a.EncerranteFinal == gap.EncerranteFinal || !gap.laterEncerranteFinal) return {};
    // The later sale's end with the places it has.
    const std::int64_t raw = gap.laterEncerranteFinal->Raw();
    // Raw is taken as ten-thousandths and trailing zeros are dropped, but never below two places:
    // 12345600 gives 1234.56, 12345670 gives 1234.567 and 12345678 gives 1234.5678.
    const int places = raw % 100 == 0 ? 2 : raw % 10 == 0 ? 3 : 4;
    // The %3 marker stands twice in the text, and the single arg call with the later sale's id
    // fills both.
    return QStringLiteral(
               "O ABS termina em %1, e não em %2 (o início da venda %3, arredondado): a venda %3 termina em "
               "%4, e o ABS precisa terminar antes dela no encerrante para fechar a quebra.")
        .arg(ReadingText(a.EncerranteFinal, locale), ReadingText(gap.EncerranteFinal, locale))
        .arg(gap.idVendaPosterior)
        .arg(locale.toString(gap.laterEncerranteFinal->ToDouble(), 'f', places));
}

QString GapConfirmationDetails(const Gap &gap, const LostFuelingPlan &plan, const QLocale &locale) {
    const TAbastecimento &a = plan.Abastecimento;
    // The gap by its readings and sales: the one date and time shown is the
    // one written.
    QStringList lines{
        QStringLiteral("Bico: %1").arg(a.IdBico),
        QStringLiteral("Quebra: %1 a %2, entre as vendas %3 e %4")
            .arg(ReadingText(gap.EncerranteInicial, locale), ReadingText(gap.EncerranteFinal, locale))
            .arg(gap.idVendaAnterior)
            .arg(gap.idVendaPosterior),
        QString(),
        QStringLiteral("Será gravado:"),
        QStringLiteral("Data e hora: %1").arg(DateTimeText(a.DtVenda + a.HrVenda, locale)),
        QStringLiteral("EncerranteInicial: %1").arg(ReadingText(a.EncerranteInicial, locale)),
        QStringLiteral("EncerranteFinal: %1").arg(ReadingText(a.EncerranteFinal, locale)),
        QStringLiteral("Qtde: %1").arg(ReadingText(plan.qtde, locale)),
        QStringLiteral("Produto: %1").arg(a.Nome),
        QStringLiteral("Val. Un: %1").arg(PriceText(a.ValUn, locale)),
        QStringLiteral("Total: %1").arg(MoneyText(plan.subTotal, locale)),
    };
    // Each note that applies is set off by an empty line, in a fixed order: price, end reading,
    // then the warning about time.
    if (const QString note = PriceNotTheListsNote(gap, plan, locale); !note.isEmpty())
        lines << QString() << note;
    if (const QString note = EndBelowTheLaterSaleNote(gap, plan, locale); !note.isEmpty())
        lines << QString() << note;
    if (gap.runsBackwardsInTime) lines << QString() << BackwardsInTimeWarning();
    return lines.join(u'\n');
}

QString DiscontinuityRefusalText(const Gap &gap, const QLocale &locale) {
    // The reason goes in with the two readings in one arg call, so a percent sign followed by a
    // digit inside it is not taken for a marker.
    return QStringLiteral(
               "Descontinuidade de encerrante no bico %1, de %2 a %3.\n\n"
               "%4\n\n"
               "Um salto assim não é abastecimento perdido: é troca de placa, virada do encerrante ou uma "
               "leitura errada. Confira as vendas em volta (Mostrar detalhes) e registre o salto como "
               "manutenção da bomba no sistema do posto, ou corrija a leitura lá.\n\n"
               "Nada foi gravado.")
        .arg(gap.Bico)
        .arg(ReadingText(gap.EncerranteInicial, locale), ReadingText(gap.EncerranteFinal, locale),
             gap.kindReason);
}

QString SalesAroundText(const std::vector<SaleAround> &sales, const QLocale &locale) {
    // The sales are listed in the order received, with no sorting here, so the caller must pass
    // them in totalizer order. An empty vector leaves just this heading.
    QStringList lines{QStringLiteral("Vendas do bico em volta da quebra, na ordem do encerrante:")};
    for (const SaleAround &sale : sales) {
        const QString when = sale.when ? DateTimeText(*sale.when, locale) : QStringLiteral("sem data");
        const QString from =
            sale.encerranteInicial ? ReadingText(*sale.encerranteInicial, locale) : QStringLiteral("vazio");
        // An open sale: started, never closed; one inside a gap owns its litres.
        const QString to = sale.encerranteFinal ? ReadingText(*sale.encerranteFinal, locale)
                                                : QStringLiteral("sem encerrante final");
        // Litres are the difference of the two readings, so 1000 to 1020.5 gives 20.5; with either
        // reading absent the line shows "?" instead of a misleading number.
        const QString litres = sale.encerranteInicial && sale.encerranteFinal
                                   ? ReadingText(*sale.encerranteFinal - *sale.encerranteInicial, locale)
                                   : QStringLiteral("?");
        lines << QStringLiteral("%1 venda %2  %3  %4 -> %5  %6 L  %7")
                     .arg(sale.ofTheGap ? QStringLiteral(">") : QStringLiteral(" "))
                     .arg(sale.idVenda)
                     .arg(when, from, to, litres, sale.tipo);
    }
    return lines.join(u'\n');
}
