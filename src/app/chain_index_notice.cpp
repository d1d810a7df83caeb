/*
 * Keeps the last finding per station and gives out the notice once, so IndexesRead has to come
 * before ToTell.
 */
#include "app/chain_index_notice.h"

QString ChainIndexNotice::Text() {
    return QStringLiteral(
        "Falta em vendas o índice (idBico, encerranteFinal, idVenda): cada análise lê todo o histórico. "
        "Veja o guia do operador.");
}

void ChainIndexNotice::IndexesRead(const QString &station, bool chainIndex) {
    lacksChainIndex_.insert(station, !chainIndex);
}

QString ChainIndexNotice::ToTell(const QString &station) {
    // A station not yet read counts as having the index.
    if (!lacksChainIndex_.value(station, false) || told_.contains(station)) return {};
    told_.insert(station);
    return Text();
}
