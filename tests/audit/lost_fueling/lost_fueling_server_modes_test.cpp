// Servers whose settings the statements cannot take as they are, each run
// on a private server of its own: a sql_mode with ANSI_QUOTES (the session
// drops it, silently, and the sale is written), and a binary log in
// STATEMENT format (refused before the question, saying what to change;
// nothing written).
#include <gtest/gtest.h>

#include "audit/server_error_hint.h"
#include "station.h"
#include "thrown.h"

namespace {

using Events = std::vector<std::string>;

class LostFuelingServerModes : public LostFuelingStation {};

TEST_F(LostFuelingServerModes, AnsiQuotesInTheServersSqlModeStillWritesTheSale) {
    db.Exec("SET GLOBAL sql_mode = CONCAT(@@GLOBAL.sql_mode, ',ANSI_QUOTES')");
    station.Analyze();
    station.SelectGap(1);
    station.Generate(window.Hooks());
    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', tipo, status, idBico) FROM vendas WHERE idVenda = 100001"),
              "ABS|A|1");
    EXPECT_EQ(Scalar("SELECT tipo FROM itens_vendas WHERE idVenda = 100001 AND idItem = 1"), "C");
    // The server's setting is the station's, and stays.
    EXPECT_NE(Scalar("SELECT @@GLOBAL.sql_mode").find("ANSI_QUOTES"), std::string::npos);
    db.Exec("SET GLOBAL sql_mode = REPLACE(@@GLOBAL.sql_mode, ',ANSI_QUOTES', '')");
}

TEST_F(LostFuelingServerModes, AStatementFormatBinaryLogIsRefusedBeforeAsking) {
    ASSERT_EQ(Scalar("SELECT @@GLOBAL.binlog_format"), "STATEMENT");
    station.Analyze();
    station.SelectGap(1);
    const auto error = Thrown<LostFuelingRefused>([&] { station.Generate(window.Hooks()); });
    EXPECT_EQ(QString::fromStdString(error.Message()),
              BinlogStatementFormatText(HostPortText(station.settings.hostName, station.settings.port)));
    EXPECT_TRUE(error.Message().find("binlog_format=ROW") != std::string::npos);
    EXPECT_TRUE(error.Message().find("Nada foi gravado.") != std::string::npos);
    EXPECT_EQ(window.events, (Events{"wait", "analysis", "reset"}));
    ExpectBooksUntouched();
}

}  // namespace
