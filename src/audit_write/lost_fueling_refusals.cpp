/*
 * Turns the result of a check on a gap into a Portuguese sentence for the operator. Texts about
 * one side of the gap start with Which, which names the sale and its side, and readings pass
 * through Reading before they are put into the markers. The functions keep no state and test
 * nothing: the caller must have established the fact first, and must not swap the value found now
 * with the listed one, since both have the same type.
 */
#include "audit_write/lost_fueling_refusals.h"

#include <QLocale>

#include "audit/date_time_text.h"

namespace {

// A reading with the places it has: two, or three or four where it has more.
QString Reading(Currency value) {
    // Raw counts ten-thousandths, so the remainders show which of the last digits are zero:
    // 12345600 is 1234.56 and gets 2 places, 12345670 gets 3 and 12345678 gets 4. Zero gets 2.
    // With a fixed 2 places, two readings that differ only in the fourth would look equal in a
    // message that says they differ.
    const std::int64_t raw = value.Raw();
    const int places = raw % 100 == 0 ? 2 : raw % 10 == 0 ? 3 : 4;
    return QLocale::system().toString(value.ToDouble(), 'f', places);
}

// Gives the subject of the sentence and ends in a comma, so the text a caller appends has to begin
// with a space.
QString Which(GapSale which, std::int64_t idVenda) {
    return which == GapSale::Earlier ? QStringLiteral("A venda %1, a anterior à quebra,").arg(idVenda)
                                     : QStringLiteral("A venda %1, a seguinte à quebra,").arg(idVenda);
}

const QString kNothingWritten = QStringLiteral(" Nada foi gravado.");

}  // namespace

QString GapClosedBySaleMessage(std::int64_t idVenda) {
    return QStringLiteral("Esta quebra já foi fechada pela venda %1.").arg(idVenda) + kNothingWritten;
}

QString GapSaleGoneMessage(GapSale which, std::int64_t idVenda) {
    return Which(which, idVenda) + QStringLiteral(" não existe mais.") + kNothingWritten;
}

QString GapSaleMovedMessage(GapSale which, std::int64_t idVenda, std::optional<std::int32_t> nozzle,
                            std::int32_t listedNozzle) {
    // Asks whether there is a nozzle at all, not what its number is: nozzle 0 is shown as "bico
    // 0".
    const QString now =
        nozzle ? QStringLiteral("agora é do bico %1").arg(*nozzle) : QStringLiteral("agora não tem bico");
    return Which(which, idVenda) +
           QStringLiteral(" %1, não do bico %2 em que a quebra foi listada.").arg(now).arg(listedNozzle) +
           kNothingWritten;
}

QString GapSaleWithoutReadingMessage(GapSale which, std::int64_t idVenda, bool finalReading) {
    return Which(which, idVenda) +
           QStringLiteral(" agora não tem encerrante %1: não há quebra a medir.")
               .arg(finalReading ? QStringLiteral("final") : QStringLiteral("inicial")) +
           kNothingWritten;
}

QString EarlierSaleEndMovedMessage(std::int64_t idVenda, Currency end, Currency listedStart) {
    return Which(GapSale::Earlier, idVenda) +
           QStringLiteral(" agora termina em %1, e a quebra foi listada a partir de %2.")
               .arg(Reading(end), Reading(listedStart)) +
           kNothingWritten;
}

QString LaterSaleStartMovedMessage(std::int64_t idVenda, Currency start, Currency listedEnd) {
    return Which(GapSale::Later, idVenda) +
           QStringLiteral(" agora começa em %1, e a quebra foi listada até %2.")
               .arg(Reading(start), Reading(listedEnd)) +
           kNothingWritten;
}

QString GapSalesOutOfOrderMessage(std::int64_t idVendaAnterior, Currency earlierEnd,
                                  std::int64_t idVendaPosterior, Currency laterEnd) {
    // arg fills the lowest marker left, so the calls follow the sentence, later sale first, and
    // not the parameters. With earlier sale 7 ending at 510 and later sale 8 at 500, it says that
    // 8 ends at 500, before 7, which ends at 510.
    return QStringLiteral(
               "A venda %1 agora termina em %2, antes da venda %3 (que termina em %4) na ordem do "
               "encerrante: as duas não estão mais na ordem desta quebra.")
               .arg(idVendaPosterior)
               .arg(Reading(laterEnd))
               .arg(idVendaAnterior)
               .arg(Reading(earlierEnd)) +
           kNothingWritten;
}

QString DiscontinuityNowMessage(std::int64_t idVendaAnterior, std::int64_t idVendaPosterior,
                                const QString &reason) {
    // The reason goes in last, so a % and digit inside it are not taken for a marker. It has to
    // bring its own full stop, because the next sentence follows it directly.
    return QStringLiteral("Descontinuidade de encerrante entre as vendas %1 e %2: %3 Não é gravada como ABS.")
               .arg(idVendaAnterior)
               .arg(idVendaPosterior)
               .arg(reason) +
           kNothingWritten;
}

QString LaterSaleTimeMovedMessage(std::int64_t idVenda, TDateTime now, TDateTime confirmed) {
    return Which(GapSale::Later, idVenda) +
           QStringLiteral(" agora é de %1, e o ABS confirmado levaria a data e hora %2 dela.")
               .arg(DateTimeText(now), DateTimeText(confirmed)) +
           kNothingWritten;
}

QString LostFuelingWouldNotCloseMessage(std::int64_t idVenda, Currency laterEnd, Currency confirmedEnd) {
    return Which(GapSale::Later, idVenda) +
           QStringLiteral(
               " agora termina em %1: o ABS confirmado, até %2, ficaria depois dela no encerrante e não "
               "fecharia a quebra.")
               .arg(Reading(laterEnd), Reading(confirmedEnd)) +
           kNothingWritten;
}

// Claims that the sale exists, so LaterSaleThereLines must have found it first; a sale that is
// gone has GapSaleGoneMessage.
QString LaterSaleWithoutItemMessage(std::int64_t idVendaPosterior) {
    return QStringLiteral(
               "A venda %1, a seguinte à quebra, não tem o item 1, de onde vêm o produto e o preço do ABS: "
               "não há como saber o que gravar. Corrija a venda no sistema do posto e analise de novo.")
               .arg(idVendaPosterior) +
           kNothingWritten;
}

// The closing sentence is part of the literal here and in the three functions below, so a change
// to kNothingWritten does not reach them.
QString ItemWithoutPriceMessage(std::int64_t idVendaPosterior) {
    return QStringLiteral(
               "O item 1 da venda %1, de onde vem o preço do ABS, não tem preço unitário (valUn): não há "
               "como "
               "saber o valor a gravar. Corrija o item no sistema do posto e analise de novo. Nada foi "
               "gravado.")
        .arg(idVendaPosterior);
}

QString ItemWithoutProductMessage(std::int64_t idVendaPosterior) {
    return QStringLiteral(
               "O item 1 da venda %1, de onde vem o produto do ABS, não tem produto (idProduto): não há "
               "como saber o que gravar. Corrija o item no sistema do posto e analise de novo. Nada foi "
               "gravado.")
        .arg(idVendaPosterior);
}

QString GapBeingWrittenMessage() {
    return QStringLiteral(
        "Outra janela está gravando esta quebra agora. Espere ela terminar e tente de novo. Nada foi "
        "gravado.");
}

// Told when the lock wait runs out in TakeNewSaleId, after the gap was found open;
// GapBeingWrittenMessage is for a wait that runs out earlier, in CheckGapStillOpen.
QString CounterLockedMessage(std::int64_t idVendaPosterior) {
    return QStringLiteral(
               "O contador de ids das vendas (tabela ids, da função getId) está bloqueado por outra conexão "
               "ao banco: o ABS da quebra antes da venda %1 não recebeu um id. Espere a outra conexão "
               "terminar de gravar e tente de novo. Nada foi gravado.")
        .arg(idVendaPosterior);
}
