#include "app/gap_confirmation.h"

#include <QStringList>

#include "app/grid_columns.h"
#include "audit/gap_table.h"

QString BackwardsInTimeWarning() {
    return QStringLiteral(
        "Atenção: aqui o encerrante volta no tempo (a venda anterior é mais recente que a seguinte). "
        "Pode ser virada do encerrante, troca de placa ou dado editado, e não abastecimento perdido.");
}

QString GapConfirmationDetails(TGapTable &table, const QLocale &locale) {
    const int row = table.RecNo();
    if (row < 0) return {};
    QStringList lines;
    for (const GridColumn &column : GapGridColumns()) {
        const QVariant raw = table.data(table.index(row, column.field));
        lines << QString::fromLatin1(column.title) + QStringLiteral(": ") +
                     DisplayText(column.kind, raw, locale);
    }
    if (table.RunsBackwardsInTime()) lines << QString() << BackwardsInTimeWarning();
    return lines.join(u'\n');
}
