#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "audit/lost_fueling.h"
#include "db/connection.h"
#include "db/query.h"
#include "test_server.h"

// Loads the lost-fueling gap fixture (one gap per nozzle, see the file).
void LoadGaps(TestDatabase &db);

// What the main window keeps for the generate command, pointed at the test
// server: the connection holds the server's settings before any analysis, as
// the window's would hold its own.
class Station {
public:
    explicit Station(const TestDatabase &db);
    Station(const Station &) = delete;
    Station &operator=(const Station &) = delete;

    // The Analyze command over September 2018, all nozzles.
    void Analyze();
    // The double-click on the grid with the given hooks.
    void Generate(const GenerateHooks &hooks);
    // Makes the gap row of a nozzle current; throws when it is not listed.
    void SelectGap(int bico);
    // The nozzles of the gap rows, in row order; the current row is kept.
    std::vector<int> ListedNozzles();
    // The server's id of the open session.
    std::int64_t SessionId();

    ConnectionSettings settings;  // the boxes the Analyze command reads
    TZConnection connection;
    TGapTable table;
    TAbastecimento Abastecimento;
    TZQuery zqId{&connection};
    TZQuery zqVendas{&connection};
    TZQuery zqItens{&connection};
};

// The window side of the command: answers the confirmation and records, in
// order, "confirm", "wait", "analysis" and "reset".
struct WindowHooks {
    bool answer = true;
    std::vector<std::string> events;
    std::function<void()> analysis;  // what the Analyze command does
    GenerateHooks Hooks();
};

// Texts written into the database, as the server shows them.
std::string Hex(const std::string &bytes);
