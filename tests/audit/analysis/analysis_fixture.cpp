#include "analysis_fixture.h"

#include <QDateTime>
#include <fstream>
#include <ostream>
#include <sstream>

void PrintTo(const GapRow &row, std::ostream *out) {
    out->precision(17);
    *out << "{Bico " << row.bico << ", \"" << row.data.toStdString() << "\", " << row.encerranteInicial
         << " -> " << row.encerranteFinal << ", Qtde " << row.qtde << ", vendas " << row.idVendaAnterior
         << "/" << row.idVendaPosterior << ", valUn ";
    if (row.valUn)
        *out << *row.valUn;
    else
        *out << "NULL";
    *out << ", Total ";
    if (row.total)
        *out << *row.total;
    else
        *out << "NULL";
    *out << "}";
}

std::vector<GapRow> ReadRows(TGapTable &table) {
    std::vector<GapRow> rows;
    for (int r = 0; r < table.RecordCount(); ++r) {
        table.SetRecNo(r);
        GapRow row;
        row.bico = table.Field(TGapTable::Bico).AsInteger();
        row.data = table.Field(TGapTable::Data).AsString();
        row.encerranteInicial = table.Field(TGapTable::EncerranteInicial).AsFloat();
        row.encerranteFinal = table.Field(TGapTable::EncerranteFinal).AsFloat();
        row.qtde = table.Field(TGapTable::Qtde).AsFloat();
        row.idVendaAnterior = table.Field(TGapTable::idVendaAnterior).AsLargeInt();
        row.idVendaPosterior = table.Field(TGapTable::idVendaPosterior).AsLargeInt();
        if (!table.Field(TGapTable::valUn).IsNull()) row.valUn = table.Field(TGapTable::valUn).AsFloat();
        if (!table.Field(TGapTable::Total).IsNull()) row.total = table.Field(TGapTable::Total).AsFloat();
        rows.push_back(row);
    }
    if (!rows.empty()) table.First();
    return rows;
}

TDateTime At(int y, int m, int d, int h, int mi, int s) {
    return EncodeDateTime(QDateTime(QDate(y, m, d), QTime(h, mi, s)));
}

AnalysisDatabase::AnalysisDatabase() {
    ZConnection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
    FDMemTable1.OnCalcFields = FDMemTable1CalcFields;
    FDMemTable1.CreateDataSet();
}

void AnalysisDatabase::Load(const std::string &fixtureName) {
    db.ExecFile(fixtureName);
}

ConnectionSettings AnalysisDatabase::Settings() const {
    return TestServerSettings(db.Name());
}

void AnalysisDatabase::Analyze(TDateTime periodStart, TDateTime periodEnd, int nozzle) {
    Analyze(Settings(), periodStart, periodEnd, nozzle);
}

void AnalysisDatabase::Analyze(const ConnectionSettings &settings, TDateTime periodStart, TDateTime periodEnd,
                               int nozzle) {
    CommandHooks hooks;
    hooks.setWaitCursor = [this] { ++waitCursorSets; };
    hooks.resetCursor = [this] {
        // The clean-up resets the cursor last: the table is already back on
        // its first row with the grid following it.
        EXPECT_FALSE(FDMemTable1.ControlsDisabled());
        EXPECT_FALSE(FDMemTable1.Inserting());
        ++cursorResets;
    };
    AnalyzeGaps(ZConnection, FDMemTable1, settings, periodStart, periodEnd, nozzle, hooks);
}
