#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "audit_write/lost_fueling.h"
#include "audit_write/lost_fueling_batch.h"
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
    // The selection of the gap rows of these nozzles, in row order, written
    // with one confirmation.
    void WriteSelected(const std::vector<int> &nozzles, const BatchWriteHooks &hooks);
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
// order, "wait", "reset", "confirm", "refused" and "analysis"; keeps what the
// confirmation or the refusal showed.
struct WindowHooks {
    bool answer = true;
    std::vector<std::string> events;
    std::optional<LostFuelingPlan> asked;
    std::vector<SaleAround> around;
    std::function<void()> analysis;  // what the Analyze command does
    GenerateHooks Hooks();
};

// A test on the lost-fueling gap fixture: its database, the window's side of
// the command, and the checks on the books.
class LostFuelingStation : public ::testing::Test {
protected:
    void SetUp() override {
        LoadGaps(db);
        // A session the command wrongly left in a transaction fails the setup
        // statements here instead of blocking them.
        db.Exec("SET SESSION lock_wait_timeout = 20");
        window.analysis = [this] { station.Analyze(); };
    }

    std::string Scalar(const std::string &sql) { return db.Scalar(sql).value_or("NULL"); }
    std::string Counter() { return Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'"); }

    // Nothing written, and the id counter where the fixture left it.
    void ExpectBooksUntouched() {
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas"), "16");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itens_vendas"), "17");
        EXPECT_EQ(Counter(), "100000");
    }

    TestDatabase db;
    Station station{db};
    WindowHooks window;
};

// Kills a session, from a thread of its own, as soon as the server shows it
// running a statement LIKE `statement` for a second or more: a connection
// lost in the middle of a write. With `waitingForALock`, only once that
// statement waits for a row lock (its transaction in LOCK WAIT): of several
// runs of the same text, exactly the one held up by another session's lock,
// whatever the machine's speed. It watches over a connection of its own:
// the test's goes on being used by the test's thread meanwhile, and one
// connection used by two threads at once loses replies.
class SessionKiller {
public:
    SessionKiller(std::int64_t session, std::string statement, bool waitingForALock = false);
    ~SessionKiller();  // Finish()
    SessionKiller(const SessionKiller &) = delete;
    SessionKiller &operator=(const SessionKiller &) = delete;
    // Stops watching; empty when the session was killed, else what went wrong.
    std::string Finish();

private:
    std::atomic<bool> finished_{false};
    std::string error_;
    TestDatabase watcher_{false};
    std::thread thread_;
};

// Texts written into the database, as the server shows them.
std::string Hex(const std::string &bytes);
