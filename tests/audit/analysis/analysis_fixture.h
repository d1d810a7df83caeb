#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "db/connection.h"
#include "index_sets.h"
#include "test_server.h"

// One gap row as the fields hand it out.
struct GapRow {
    int bico = 0;
    QString data;
    double encerranteInicial = 0;
    double encerranteFinal = 0;
    double qtde = 0;
    std::int64_t idVendaAnterior = 0;
    std::int64_t idVendaPosterior = 0;
    std::optional<double> valUn;  // nullopt: empty
    std::optional<double> total;  // nullopt: empty

    friend bool operator==(const GapRow &, const GapRow &) = default;
};
void PrintTo(const GapRow &row, std::ostream *out);

// Every row of the table, read through its fields from the first to the last.
std::vector<GapRow> ReadRows(TGapTable &table);

TDateTime At(int y, int m, int d, int h = 0, int mi = 0, int s = 0);

// A fresh station database on the private server, a connection pointed at
// the client library, and a gap table as the window creates it.
// A listed gap as a test names it: its nozzle, its two sales and its kind.
struct Listed {
    int bico;
    std::int64_t anterior, posterior;
    GapKind kind;
    bool operator==(const Listed &) const = default;
};
void PrintTo(const Listed &l, std::ostream *os);

class AnalysisDatabase : public ::testing::Test {
protected:
    AnalysisDatabase();

    // Runs a fixture file.
    void Load(const std::string &fixtureName);
    // The connection boxes filled for the private server and this database.
    ConnectionSettings Settings() const;
    // The Analyze command over the period and nozzle, counting the hooks.
    void Analyze(TDateTime periodStart, TDateTime periodEnd, int nozzle = 0);
    void Analyze(const ConnectionSettings &settings, TDateTime periodStart, TDateTime periodEnd,
                 int nozzle = 0);

    // The Analyze command over the period, and the gaps it listed in order.
    std::vector<Listed> Listing(TDateTime periodStart, TDateTime periodEnd);

    TestDatabase db;
    // Run between the analysis query and the reading of the sales around the
    // period, as another client's change would fall.
    std::function<void()> betweenStatements;
    TZConnection ZConnection;
    TGapTable FDMemTable1;
    int waitCursorSets = 0;
    int cursorResets = 0;
};
