#include "station.h"

#include <stdexcept>

#include "calc/variant.h"

void LoadGaps(TestDatabase &db) {
    db.ExecFile("lost_fueling_gaps.sql");
}

Station::Station(const TestDatabase &db) : settings(TestServerSettings(db.Name())) {
    PointAt(connection, db);

    BuildLostFuelingStatements(zqId, zqVendas, zqItens);
    table.OnCalcFields = FDMemTable1CalcFields;
    table.CreateDataSet();
}

void Station::Analyze() {
    AnalyzeGaps(connection, table, settings, EncodeDate(QDate(2018, 9, 1)), EncodeDate(QDate(2018, 9, 30)), 0,
                {});
}

void Station::Generate(const GenerateHooks &hooks) {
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

GenerateHooks WindowHooks::Hooks() {
    GenerateHooks hooks;
    hooks.confirm = [this] {
        events.push_back("confirm");
        return answer;
    };
    hooks.setWaitCursor = [this] { events.push_back("wait"); };
    hooks.resetCursor = [this] { events.push_back("reset"); };
    hooks.runAnalysis = [this] {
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
