// What reaches the server, read from the server's own general query log.
// The log is server-wide: these tests run alone (RUN_SERIAL).
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "test_server.h"

namespace {

using Statements = std::vector<std::string>;

const char kIsolation[] = "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED";

// Turns the server's log on around each test, so a test can compare the statements a connection
// sent with the exact list it expects.
class GeneralLog : public testing::Test {
protected:
    // The connection is only pointed at the server here, not opened, so a test can still watch
    // what Connect itself sends.
    void SetUp() override {
        PointAt(connection_, database_);
        database_.SetGeneralLog(true);
    }
    // The log setting outlives the test's session, so it is switched off here, which googletest
    // does even when an assertion has ended the test early.
    void TearDown() override { database_.SetGeneralLog(false); }

    // Connects, then forgets what connecting sent.
    void ConnectQuietly() {
        // The order matters: clearing first would leave the isolation statement from Connect at
        // the head of every expected list.
        connection_.Connect();
        database_.ClearGeneralLog();
    }

    TestDatabase database_;
    // Declared after database_ and therefore destroyed before it, so the session ends while the
    // test database still exists.
    TZConnection connection_;
};

// The whole list is compared, so any further statement sent while connecting makes this fail.
TEST_F(GeneralLog, ConnectSendsOnlyTheIsolationStatement) {
    connection_.Connect();
    EXPECT_EQ(database_.LoggedStatements(), Statements{kIsolation});
}

// Follows a user variable through three queries on one connection. It also shows what happens to
// the text: without parameters the line break and indentation are kept, while the INSERT, which
// has one, arrives with its runs of white space reduced to single spaces.
TEST_F(GeneralLog, StatementsReachTheServerAsWritten) {
    ConnectQuietly();
    TZQuery setVariable(&connection_);
    setVariable.SQL().Add("SET @idVenda");
    setVariable.SQL().Add("  = 5");
    setVariable.ExecSQL();

    TZQuery insert(&connection_);
    for (const char *line :
         {"INSERT INTO vendas", "SET", "   idVenda           = @idVenda", "  ,idBico            = :idBico"})
        insert.SQL().Add(line);
    // Only :idBico is a parameter. @idVenda is left for the server to fill in, and the := in the
    // next query must not be taken for a parameter either.
    insert.ParamByName("idBico").AsInteger(7);
    insert.ExecSQL();

    TZQuery zqId(&connection_);
    zqId.SQL().Add("SELECT @idVenda:= getId(\"vendas\")");
    zqId.ExecSQL();

    Statements logged = database_.LoggedStatements();
    // The log also records what getId runs inside the server.
    std::erase_if(logged, [](const std::string &s) { return s.rfind("UPDATE ids", 0) == 0; });
    // The server drops the trailing line break from what it records; the
    // text sent still has it.
    EXPECT_EQ(setVariable.LastStatementText(), "SET @idVenda\r\n  = 5\r\n");
    EXPECT_EQ(logged,
              (Statements{"SET @idVenda\r\n  = 5", "INSERT INTO vendas SET idVenda = @idVenda ,idBico = 7",
                          "SELECT @idVenda:= getId(\"vendas\")"}));
    // The 5 was never in the INSERT's text. It comes from the session variable set by the first
    // query, so both statements must have run in the same session.
    EXPECT_EQ(database_.Query("SELECT idVenda, idBico FROM vendas"), (std::vector<TestRow>{{"5", "7"}}));
}

// idVendedor is deliberately given no value and must be written as NULL.
TEST_F(GeneralLog, EachParameterKindWritesItsText) {
    ConnectQuietly();
    const TDateTime moment = EncodeDateTime(QDateTime(QDate(2018, 9, 14), QTime(14, 5, 33, 250)));
    TZQuery zqVendas(&connection_);
    for (const char *line :
         {"INSERT INTO vendas", "SET", "   idVenda           = :idVenda", "  ,idBico            = :idBico",
          "  ,idVendedor        = :idVendedor", "  ,dtVenda           = :dtVenda",
          "  ,hrVenda           = :hrVenda", "  ,subtotal          = :subtotal",
          "  ,vTotal            = :vTotal", "  ,encerranteInicial = :encerranteInicial",
          "  ,encerranteFinal   = :encerranteFinal", "  ,custoVenda        = :custoVenda"})
        zqVendas.SQL().Add(line);
    // Too large for 32 bits, so a narrower conversion along the way would show in the log.
    zqVendas.ParamByName("idVenda").AsLargeInt(9000000001);
    zqVendas.ParamByName("idBico").AsInteger(-7);
    // The same moment feeds both parameters: the date one keeps only '2018-09-14', the time one
    // only '14:05:33', without the 250 ms.
    zqVendas.ParamByName("dtVenda").AsDate(moment);
    zqVendas.ParamByName("hrVenda").AsTime(moment);
    // Raw amounts count ten-thousandths, so 123400 is 12.34. Trailing zeros are dropped:
    // 12345678910 is written 1234567.891, -15000 is -1.5 and 0 is just 0.
    zqVendas.ParamByName("subtotal").AsCurrency(Currency::FromRaw(123400));
    zqVendas.ParamByName("vTotal").AsCurrency(Currency::FromRaw(700800));
    zqVendas.ParamByName("encerranteInicial").AsCurrency(Currency::FromRaw(12345678910));
    zqVendas.ParamByName("encerranteFinal").AsCurrency(Currency::FromRaw(0));
    zqVendas.ParamByName("custoVenda").AsCurrency(Currency::FromRaw(-15000));
    zqVendas.ExecSQL();

    // Holds a quote, a single backslash and letters outside ASCII. The log must show the first two
    // escaped, while the stored value read back at the end must equal the original.
    const QString name = QStringLiteral("O'Brien \\ ção");
    TZQuery zqItens(&connection_);
    zqItens.SQL().Add("INSERT INTO itens_vendas (idVenda, idItem, nome) VALUES (9000000001, 1, :nome)");
    zqItens.ParamByName("nome").AsString(name);
    zqItens.ExecSQL();

    EXPECT_EQ(database_.LoggedStatements(),
              (Statements{"INSERT INTO vendas SET idVenda = 9000000001 ,idBico = -7 ,idVendedor = NULL "
                          ",dtVenda = '2018-09-14' ,hrVenda = '14:05:33' ,subtotal = 12.34 ,vTotal = 70.08 "
                          ",encerranteInicial = 1234567.891 ,encerranteFinal = 0 ,custoVenda = -1.5",
                          "INSERT INTO itens_vendas (idVenda, idItem, nome) VALUES (9000000001, 1, "
                          "'O\\'Brien \\\\ ção')"}));
    EXPECT_EQ(database_.Scalar("SELECT nome FROM itens_vendas"), name.toStdString());
}

// Transactions nest by counting: only the first start and the commit that matches it reach the
// server.
TEST_F(GeneralLog, OnlyTheOutermostTransactionReachesTheServer) {
    ConnectQuietly();
    // With no transaction open, Commit must raise on the client side and send nothing.
    EXPECT_THROW(connection_.Commit(), EZDatabaseError);
    EXPECT_TRUE(database_.LoggedStatements().empty());

    connection_.StartTransaction();
    const Statements started = database_.LoggedStatements();
    ASSERT_EQ(started.size(), 1u);
    // Case and spacing are evened out before comparing, so only the statement's meaning counts and
    // not how it happens to be spelled.
    EXPECT_EQ(QString::fromStdString(started[0]).toLower().simplified(), "set autocommit=0");

    // The inner pair must add nothing, so the log still equals the copy taken after the first
    // start.
    connection_.StartTransaction();
    connection_.Commit();
    EXPECT_EQ(database_.LoggedStatements(), started);

    // This one brings the level back to 0, so COMMIT goes out, followed by the switch back to
    // autocommit. With the opening statement still in the log, that makes three.
    connection_.Commit();
    const Statements committed = database_.LoggedStatements();
    ASSERT_EQ(committed.size(), 3u);
    EXPECT_EQ(QString::fromStdString(committed[1]).toUpper(), "COMMIT");
    EXPECT_EQ(QString::fromStdString(committed[2]).toLower().simplified(), "set autocommit=1");

    // Clearing makes the indexes start from 0 again, so ROLLBACK is expected at 1, right after the
    // statement that opens the transaction.
    database_.ClearGeneralLog();
    connection_.StartTransaction();
    connection_.Rollback();
    const Statements rolledBack = database_.LoggedStatements();
    ASSERT_EQ(rolledBack.size(), 3u);
    EXPECT_EQ(QString::fromStdString(rolledBack[1]).toUpper(), "ROLLBACK");
}

}  // namespace
