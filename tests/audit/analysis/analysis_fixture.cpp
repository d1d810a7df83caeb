/*
 * Runs the gap analysis against a test database and copies its result into plain values that tests
 * can compare and print. The constructor prepares the connection and the table; a test then fills
 * the database, through Load or db, before it calls Analyze. ReadRows and Listing take the rows
 * out afterwards.
 */
#include "analysis_fixture.h"

#include <QDateTime>
#include <fstream>
#include <ostream>
#include <sstream>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GapRow.
void PrintTo(const GapRow &row, std::ostream *out) {
    // 17 significant digits tell any two doubles apart: at the default 6, 12.340000000000032 and
    // 12.34 would both print as 12.34.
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
        const Gap &gap = table.Row(r);
        GapRow row;
        row.bico = gap.Bico;
        row.data = gap.Data;
        row.encerranteInicial = gap.EncerranteInicial.ToDouble();
        row.encerranteFinal = gap.EncerranteFinal.ToDouble();
        row.qtde = gap.Qtde;
        row.idVendaAnterior = gap.idVendaAnterior;
        row.idVendaPosterior = gap.idVendaPosterior;
        // Without a price valUn stays nullopt, so an unpriced gap never equals one priced 0.
        if (gap.valUn) row.valUn = gap.valUn->ToDouble();
        row.total = gap.Total;
        rows.push_back(row);
    }
    return rows;
}

TDateTime At(int y, int m, int d, int h, int mi, int s) {
    // Time parts left out are 0, so At(2018, 9, 30) is the midnight that begins that day.
    return EncodeDateTime(QDateTime(QDate(y, m, d), QTime(h, mi, s)));
}

AnalysisDatabase::AnalysisDatabase() {
    ZConnection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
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
    // Counts add up over the runs of one test: a good run and then a failed connect leave both at
    // 2.
    hooks.setWaitCursor = [this] { ++waitCursorSets; };
    hooks.resetCursor = [this] {
        // The clean-up resets the cursor last: the table is already back on
        // its first row with the grid following it.
        EXPECT_FALSE(FDMemTable1.ControlsDisabled());
        ++cursorResets;
    };
    // Copied on each run, so a test sets it before Analyze and clears it before a run that should
    // go undisturbed.
    hooks.betweenStatements = betweenStatements;
    AnalyzeGaps(ZConnection, FDMemTable1, settings, {periodStart, periodEnd, nozzle}, hooks);
}

void PrintTo(const Listed &l, std::ostream *os) {
    *os << "{" << l.bico << ": " << l.anterior << " -> " << l.posterior << ", "
        << (l.kind == GapKind::Discontinuity ? "discontinuity}" : "lost fueling}");
}

std::vector<Listed> AnalysisDatabase::Listing(TDateTime periodStart, TDateTime periodEnd) {
    // The nozzle stays at its default 0, which lists the gaps of all nozzles.
    Analyze(periodStart, periodEnd);
    std::vector<Listed> listed;
    for (int r = 0; r < FDMemTable1.RecordCount(); ++r) {
        const Gap &gap = FDMemTable1.Row(r);
        listed.push_back({gap.Bico, gap.idVendaAnterior, gap.idVendaPosterior, gap.kind});
    }
    return listed;
}
