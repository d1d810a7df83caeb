#include "audit_write/lost_fueling_refusals.h"

#include "audit/gap_judgement.h"
#include "audit_write/gap_check.h"

QString GapClosedMessage(const GapClosed &closed) {
    if (closed.openSale)
        return QStringLiteral("Descontinuidade de encerrante: ") +
               OpenSaleInsideReason(closed.openSale->idVenda, closed.openSale->encerranteInicial) +
               QStringLiteral(" Não é gravada como ABS. Nada foi gravado.");
    if (closed.closedBy)
        return QStringLiteral("Esta quebra já foi fechada pela venda %1. Nada foi gravado.")
            .arg(*closed.closedBy);
    return GapNoLongerOpenMessage();
}

QString GapNoLongerOpenMessage() {
    return QStringLiteral(
        "Esta quebra não está mais aberta: as vendas dela mudaram desde a análise. Nada foi gravado.");
}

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

QString CounterLockedMessage(std::int64_t idVendaPosterior) {
    return QStringLiteral(
               "O contador de ids das vendas (tabela ids, da função getId) está bloqueado por outra conexão "
               "ao banco: o ABS da quebra antes da venda %1 não recebeu um id. Espere a outra conexão "
               "terminar de gravar e tente de novo. Nada foi gravado.")
        .arg(idVendaPosterior);
}
