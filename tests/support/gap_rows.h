#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "audit/analysis.h"
#include "audit/gap_table.h"

// One gap row as the analysis appends it: the builder of the tests' and the
// screenshot's sample tables.
struct GapRow {
    int bico;
    QString data;
    double inicial;
    double final_;
    qint64 anterior;
    qint64 posterior;
    std::optional<double> valUn;
    QString discontinuity = {};  // a discontinuity's reason; empty: a lost fueling
    // When the two sales were made; none where the row does not say.
    std::optional<QDateTime> earlierWhen = {};
    std::optional<QDateTime> laterWhen = {};
};

// The gap a builder row stands for.
inline Gap GapOf(const GapRow &row) {
    Gap gap;
    gap.Bico = row.bico;
    gap.Data = row.data;
    gap.EncerranteInicial = Currency::FromDouble(row.inicial);
    gap.EncerranteFinal = Currency::FromDouble(row.final_);
    gap.idVendaAnterior = row.anterior;
    gap.idVendaPosterior = row.posterior;
    if (row.valUn) gap.valUn = Currency::FromDouble(*row.valUn);
    if (row.earlierWhen) gap.earlierWhen = EncodeDateTime(*row.earlierWhen);
    if (row.laterWhen) gap.laterWhen = EncodeDateTime(*row.laterWhen);
    if (!row.discontinuity.isEmpty()) {
        gap.kind = GapKind::Discontinuity;
        gap.kindReason = row.discontinuity;
    }
    return gap;
}

// Appends the rows to an open gap table and moves it to its first row.
inline void AppendGaps(TGapTable &table, const std::vector<GapRow> &rows) {
    for (const GapRow &row : rows) table.Append(GapOf(row));
    table.First();
}

// n plain rows, nozzle 1.., each a gap of 1.5 at 5.679.
inline std::vector<GapRow> SomeGaps(int n) {
    std::vector<GapRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({i + 1, QStringLiteral("14/09/2018 17:10:41 - 15/09/2018 08:00:00"), 1000.0 * (i + 1),
                        1000.0 * (i + 1) + 1.5, 10 * i + 1, 10 * i + 2, 5.679, QString(),
                        QDateTime(QDate(2018, 9, 14), QTime(17, 10, 41)),
                        QDateTime(QDate(2018, 9, 15), QTime(8, 0))});
    return rows;
}
