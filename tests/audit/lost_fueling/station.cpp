#include "station.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "calc/variant.h"

void LoadGaps(TestDatabase &db) {
    std::ifstream in(LOST_FUELING_FIXTURES_DIR "/lost_fueling_gaps.sql", std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture lost_fueling_gaps.sql");
    std::ostringstream text;
    text << in.rdbuf();
    db.Exec(text.str());
}

Station::Station(const TestDatabase &db) {
    const TestServer &server = TestServer::Get();
    texts.HostName = QString::fromStdString(server.host);
    texts.Database = QString::fromStdString(db.Name());
    texts.Port = QString::number(server.port);
    texts.User = QString::fromStdString(server.user);
    texts.Password = QString::fromStdString(server.password);

    connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
    connection.HostName = texts.HostName;
    connection.Port = server.port;
    connection.Database = texts.Database;
    connection.Catalog = texts.Database;
    connection.User = texts.User;
    connection.Password = texts.Password;

    BuildLostFuelingStatements(zqId, zqVendas, zqItens);
    table.OnCalcFields = FDMemTable1CalcFields;
    table.CreateDataSet();
}

void Station::Analyze() {
    AnalyzeGaps(connection, table, texts, EncodeDate(QDate(2018, 9, 1)), EncodeDate(QDate(2018, 9, 30)), 0,
                {});
}

void Station::Generate(const TGenerateHooks &hooks) {
    GenerateLostFueling(connection, table, Abastecimento, zqId, zqVendas, zqItens, hooks);
}

void Station::SelectGap(int bico) {
    for (int row = 0; row < table.RecordCount(); ++row) {
        table.SetRecNo(row);
        if (table.Field(TGapTable::Bico).AsInteger() == bico) return;
    }
    throw std::runtime_error("no gap row for nozzle " + std::to_string(bico));
}

std::vector<int> Station::ListedNozzles() {
    const int current = table.RecNo();
    std::vector<int> nozzles;
    for (int row = 0; row < table.RecordCount(); ++row) {
        table.SetRecNo(row);
        nozzles.push_back(table.Field(TGapTable::Bico).AsInteger());
    }
    if (current >= 0) table.SetRecNo(current);
    return nozzles;
}

std::int64_t Station::SessionId() {
    TZQuery query(&connection);
    query.SQL().Add(QStringLiteral("SELECT CONNECTION_ID() AS id"));
    query.Open();
    return query.FieldByName(QStringLiteral("id")).AsVariant().ToInt64();
}

TGenerateHooks WindowHooks::Hooks() {
    TGenerateHooks hooks;
    hooks.Confirm = [this] {
        events.push_back("confirm");
        return answer;
    };
    hooks.SetWaitCursor = [this] { events.push_back("wait"); };
    hooks.ResetCursor = [this] { events.push_back("reset"); };
    hooks.RunAnalysis = [this] {
        events.push_back("analysis");
        if (analysis) analysis();
    };
    return hooks;
}

std::string Hex(const std::string &bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}
