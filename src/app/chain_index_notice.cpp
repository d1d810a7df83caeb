#include "app/chain_index_notice.h"

ChainIndexNotice::ChainIndexNotice(QWidget *parent) : QLabel(NoticeText(), parent) {
    setObjectName(QStringLiteral("lblChainIndex"));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hide();
}

QString ChainIndexNotice::NoticeText() {
    return QStringLiteral(
        "Falta em vendas o índice (idBico, encerranteFinal, idVenda): cada análise lê todo o histórico. "
        "Veja o guia do operador.");
}

void ChainIndexNotice::IndexesRead(const QString &station, bool chainIndex) {
    lacksChainIndex_.insert(station, !chainIndex);
}

void ChainIndexNotice::AnalysisFinished(const QString &station) {
    setVisible(lacksChainIndex_.value(station, false));
}
