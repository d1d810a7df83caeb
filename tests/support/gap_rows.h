#pragma once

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
    QString discontinuity = {};  // not empty: the row is a discontinuity, for this reason
};

// Appends the rows to an open gap table and moves it to its first row.
inline void AppendGaps(TGapTable &table, const std::vector<GapRow> &rows) {
    for (const GapRow &row : rows) {
        table.Append();
        table.Field(TGapTable::Bico).SetAsInteger(row.bico);
        table.Field(TGapTable::Data).SetAsString(row.data);
        table.Field(TGapTable::EncerranteInicial).SetAsFloat(row.inicial);
        table.Field(TGapTable::EncerranteFinal).SetAsFloat(row.final_);
        table.Field(TGapTable::idVendaAnterior).SetAsLargeInt(row.anterior);
        table.Field(TGapTable::idVendaPosterior).SetAsLargeInt(row.posterior);
        if (row.valUn) table.Field(TGapTable::valUn).SetAsFloat(*row.valUn);
        if (!row.discontinuity.isEmpty()) table.SetKind(GapKind::Discontinuity, row.discontinuity);
        table.Post();
    }
    table.First();
}

// n plain rows, nozzle 1.., each a gap of 1.5 at 5.679.
inline std::vector<GapRow> SomeGaps(int n) {
    std::vector<GapRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({i + 1, QStringLiteral("14/09/2018 17:10:41 - 15/09/2018 08:00:00"), 1000.0 * (i + 1),
                        1000.0 * (i + 1) + 1.5, 10 * i + 1, 10 * i + 2, 5.679});
    return rows;
}
