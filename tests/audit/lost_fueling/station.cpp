/*
 * Drives the analysis and the lost-fueling writes as the main window would, and stands in for the
 * window and for a broken connection. Analyze fills the gap table, SelectGap makes one of its rows
 * current, and Generate writes that row, while WriteSelected gathers several rows for one batch.
 * WindowHooks turns each callback into a recorded event, so a test can compare the order of the
 * steps. SessionKiller polls the server from a second thread and kills the session that SessionId
 * names.
 */
#include "station.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "calc/variant.h"

void LoadGaps(TestDatabase &db) {
    db.ExecFile("lost_fueling_gaps.sql");
}

// The statements are built once here and reused by each later write, and the table's data set is
// created before an analysis fills it.
Station::Station(const TestDatabase &db) : settings(TestServerSettings(db.Name())) {
    PointAt(connection, db);

    BuildLostFuelingStatements(zqId, zqVendas, zqItens);
    table.CreateDataSet();
}

void Station::Analyze() {
    AnalyzeGaps(connection, table, settings, {EncodeDate(QDate(2018, 9, 1)), EncodeDate(QDate(2018, 9, 30))},
                {});
}

void Station::Generate(const GenerateHooks &hooks) {
    GenerateLostFueling(connection, table.CurrentRow(), Abastecimento, zqId, zqVendas, zqItens, hooks);
}

void Station::WriteSelected(const std::vector<int> &nozzles, const BatchWriteHooks &hooks) {
    std::vector<Gap> selected;
    // Walks the table rather than the given list, so the gaps go out in row order: nozzles {3, 1}
    // are written in the order the grid shows them.
    for (int row = 0; row < table.RecordCount(); ++row)
        if (std::find(nozzles.begin(), nozzles.end(), table.Row(row).Bico) != nozzles.end())
            selected.push_back(table.Row(row));
    // The counts match when each nozzle is given once and has one gap row. {1, 99} finds one row
    // for two nozzles and throws, before anything is written.
    if (selected.size() != nozzles.size())
        throw std::runtime_error("a nozzle of the selection is not listed");
    WriteSelectedLostFuelings(connection, selected, zqId, zqVendas, zqItens, hooks);
}

void Station::SelectGap(int bico) {
    for (int row = 0; row < table.RecordCount(); ++row) {
        if (table.Row(row).Bico != bico) continue;
        table.SetRecNo(row);
        return;
    }
    // Returning quietly would leave the earlier row current, and the next Generate would write
    // another nozzle's gap.
    throw std::runtime_error("no gap row for nozzle " + std::to_string(bico));
}

std::vector<int> Station::ListedNozzles() {
    std::vector<int> nozzles;
    for (int row = 0; row < table.RecordCount(); ++row) nozzles.push_back(table.Row(row).Bico);
    return nozzles;
}

// The id holds for the session open now; after a reconnect the server gives another, so ask again
// before handing it to a SessionKiller.
std::int64_t Station::SessionId() {
    TZQuery query(&connection);
    query.SQL().Add(QStringLiteral("SELECT CONNECTION_ID() AS id"));
    query.Open();
    return query.FieldByName(QStringLiteral("id")).AsVariant().ToInt64();
}

// The callbacks keep a pointer to this object, which must outlive them and stay where it is. They
// read `answer` and `analysis` when called, so a test may change either after taking the hooks.
GenerateHooks WindowHooks::Hooks() {
    GenerateHooks hooks;
    hooks.confirm = [this](const Gap &, const LostFuelingPlan &plan, const std::vector<SaleAround> &sales) {
        events.push_back("confirm");
        asked = plan;
        around = sales;
        return answer;
    };
    // Leaves `asked` alone: if it is still empty after a refusal, no confirmation was shown.
    hooks.refuseDiscontinuity = [this](const Gap &, const std::vector<SaleAround> &sales) {
        events.push_back("refused");
        around = sales;
    };
    hooks.setWaitCursor = [this] { events.push_back("wait"); };
    hooks.resetCursor = [this] { events.push_back("reset"); };
    hooks.runAnalysis = [this] {
        events.push_back("analysis");
        // The event is recorded even with no analysis set; calling an empty std::function would
        // throw.
        if (analysis) analysis();
    };
    return hooks;
}

std::string Hex(const std::string &bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Unsigned, because a plain char may be negative from 0x80 up and would index before the
    // digits. Byte 0xC3 gives digits 12 and 3, "C3".
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

SessionKiller::SessionKiller(std::int64_t session, std::string statement, bool waitingForALock) {
    thread_ = std::thread([this, session, statement = std::move(statement), waitingForALock] {
        try {
            // Without `waitingForALock`, only once the statement has run for
            // a second: one of the same text that runs through is left alone,
            // however slowly the client goes.
            const std::string id = std::to_string(session);
            // INNODB_TRX holds the statement as well as the wait.
            const std::string waiting =
                waitingForALock
                    ? "SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = " + id +
                          " AND trx_state = 'LOCK WAIT' AND trx_query LIKE '" + statement + "'"
                    : "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id +
                          " AND INFO LIKE '" + statement + "' AND TIME >= 1";
            while (!finished_) {
                if (watcher_.Scalar(waiting) == "1") {
                    watcher_.Exec("KILL CONNECTION " + std::to_string(session));
                    // Leaves error_ empty, which is how Finish reports that the session was
                    // killed.
                    return;
                }
                // The server renews what INNODB_TRX shows only when it has not
                // been read for a tenth of a second.
                std::this_thread::sleep_for(std::chrono::milliseconds(waitingForALock ? 150 : 5));
            }
            // Reached only when Finish set the flag before the statement was seen.
            error_ = "the session never ran " + statement;
        } catch (const std::exception &e) {
            // An exception that left the thread's function would end the whole test program, so
            // its text is kept for Finish.
            error_ = e.what();
        }
    });
}

SessionKiller::~SessionKiller() {
    Finish();
}

std::string SessionKiller::Finish() {
    // The flag goes first, or join would wait forever on a statement that never comes. error_ is
    // read only after the join, so it needs no lock. A second call, such as the destructor's after
    // a test's own, finds nothing to join and returns the same text.
    finished_ = true;
    if (thread_.joinable()) thread_.join();
    return error_;
}
