#include "app/gap_confirmation.h"

#include <QStringList>

#include "app/gap_export.h"
#include "audit/gap_table.h"

QString BackwardsInTimeWarning() {
    return QStringLiteral(
        "Atenção: aqui o encerrante volta no tempo (a venda anterior é mais recente que a seguinte). "
        "Pode ser virada do encerrante, troca de placa ou dado editado, e não abastecimento perdido.");
}

QString GapConfirmationDetails(TGapTable &table, const QLocale &locale) {
    const int row = table.RecNo();
    if (row < 0) return {};
    const QStringList titles = GapGridTitles();
    const QStringList texts = GapGridTexts(table, row, locale);
    QStringList lines;
    for (qsizetype i = 0; i < titles.size(); ++i) lines << titles.at(i) + QStringLiteral(": ") + texts.at(i);
    if (table.RunsBackwardsInTime()) lines << QString() << BackwardsInTimeWarning();
    return lines.join(u'\n');
}
