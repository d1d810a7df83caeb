// What reaches the server from one generation, as its general query log
// recorded it for the window's session.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "station.h"

namespace {

// The log is server-wide; it is switched off whatever the test does.
class GeneralLog {
public:
    explicit GeneralLog(TestDatabase &db) : db_(db) { db_.SetGeneralLog(true); }
    ~GeneralLog() {
        try {
            db_.SetGeneralLog(false);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }
    GeneralLog(const GeneralLog &) = delete;
    GeneralLog &operator=(const GeneralLog &) = delete;

private:
    TestDatabase &db_;
};

// The statement that, before the question, asks whether the server can take
// the write (its binary log's format) and how it reads double quotes.
const std::string kWriteSessionProbe =
    "SELECT @@SESSION.sql_mode AS sqlMode, @@log_bin AS logBin, @@SESSION.binlog_format AS binlogFormat";

TEST(LostFuelingGeneralLog, ServerReceivesTheLookupThenOneLineStatementsInOneTransaction) {
    TestDatabase db;
    LoadGaps(db);
    Station station(db);
    station.Analyze();
    station.SelectGap(1);
    const std::string session = std::to_string(station.SessionId());
    WindowHooks window;
    window.analysis = [&station] { station.Analyze(); };

    std::vector<std::string> statements;
    {
        GeneralLog log(db);
        station.Generate(window.Hooks());
        // The log also records the statement inside getId; it is the
        // station's, not ours.
        for (const TestRow &row : db.Query("SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log "
                                           "WHERE command_type = 'Query' AND thread_id = " +
                                           session + " AND argument NOT LIKE 'UPDATE ids %'"))
            statements.push_back(row[0].value_or("NULL"));
    }

    // Without a colon the lookup goes as written, every line ended by CR LF
    // (the server drops the last one before logging); the statements with
    // parameters go as one line each.
    const std::vector<std::string> expected = {
        "SELECT\r\n"
        "  v.idVenda,\r\n"
        "  v.idBico,\r\n"
        "  v.dtVenda,\r\n"
        "  v.hrVenda,\r\n"
        "  i.idEstoque,\r\n"
        "  i.idProduto,\r\n"
        "  i.nome,\r\n"
        "  i.un,\r\n"
        "  i.cstICMS,\r\n"
        "  i.pICMS,\r\n"
        "  i.custoUn,\r\n"
        "  i.vAquisicao,\r\n"
        "  i.valUn\r\n"
        "FROM itens_vendas AS i\r\n"
        "  JOIN vendas     AS v  ON (v.idVenda = i.idVenda)\r\n"
        "WHERE v.idVenda = 11\r\n"
        "  AND i.idItem = 1",
        // The station's indexes, which choose how the sales around are read.
        "SELECT INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME\r\n"
        "FROM information_schema.STATISTICS\r\n"
        "WHERE TABLE_SCHEMA = DATABASE()\r\n"
        "  AND TABLE_NAME = 'vendas'\r\n"
        "ORDER BY INDEX_NAME, SEQ_IN_INDEX",
        // The sales around the gap, shown with the question, and the
        // nozzle's open sales that start among them.
        "SELECT idVenda, DtHrVenda, encerranteInicial, encerranteFinal, tipo FROM (\r\n"
        "  (SELECT x.idVenda, ADDTIME(x.dtVenda, x.hrVenda) AS DtHrVenda, x.encerranteInicial, "
        "x.encerranteFinal, x.tipo\r\n"
        "   FROM vendas a, vendas x\r\n"
        "   WHERE a.idVenda = 10\r\n"
        "     AND x.idBico = a.idBico\r\n"
        "     AND x.encerranteFinal <= a.encerranteFinal\r\n"
        "     AND (x.encerranteFinal < a.encerranteFinal OR (x.encerranteFinal IS NULL AND a.encerranteFinal "
        "IS "
        "NOT NULL) OR (x.encerranteFinal <=> a.encerranteFinal AND x.idVenda < a.idVenda))\r\n"
        "   ORDER BY x.encerranteFinal DESC, x.idVenda DESC\r\n"
        "   LIMIT 3)\r\n"
        "  UNION ALL\r\n"
        "  (SELECT x.idVenda, ADDTIME(x.dtVenda, x.hrVenda) AS DtHrVenda, x.encerranteInicial, "
        "x.encerranteFinal, x.tipo\r\n"
        "   FROM vendas x\r\n"
        "   WHERE x.idVenda IN (10, 11))\r\n"
        "  UNION ALL\r\n"
        "  (SELECT x.idVenda, ADDTIME(x.dtVenda, x.hrVenda) AS DtHrVenda, x.encerranteInicial, "
        "x.encerranteFinal, x.tipo\r\n"
        "   FROM vendas b, vendas x\r\n"
        "   WHERE b.idVenda = 11\r\n"
        "     AND x.idBico = b.idBico\r\n"
        "     AND x.encerranteFinal >= b.encerranteFinal\r\n"
        "     AND (b.encerranteFinal < x.encerranteFinal OR (b.encerranteFinal IS NULL AND x.encerranteFinal "
        "IS "
        "NOT NULL) OR (b.encerranteFinal <=> x.encerranteFinal AND b.idVenda < x.idVenda))\r\n"
        "   ORDER BY x.encerranteFinal, x.idVenda\r\n"
        "   LIMIT 3)\r\n"
        "  UNION ALL\r\n"
        "  (SELECT x.idVenda, ADDTIME(x.dtVenda, x.hrVenda) AS DtHrVenda, x.encerranteInicial, "
        "x.encerranteFinal, x.tipo\r\n"
        "   FROM vendas a, vendas b, vendas x\r\n"
        "   WHERE a.idVenda = 10\r\n"
        "     AND b.idVenda = 11\r\n"
        "     AND x.idBico = b.idBico AND x.encerranteFinal IS NULL\r\n"
        "     AND x.encerranteInicial BETWEEN a.encerranteFinal - 0.01 AND b.encerranteFinal)\r\n"
        ") AS around\r\n"
        "ORDER BY encerranteFinal IS NULL, encerranteFinal, idVenda",
        // Before the question: whether the server can take the write.
        kWriteSessionProbe,
        // The write waits a few seconds at most for another window's lock.
        "SET SESSION innodb_lock_wait_timeout = 5",
        "SET autocommit=0",
        // The later sale locked, then the gap checked still open: both sales
        // read as the chain reads them, to be judged again, and the later
        // sale's date and time as the lookup reads them.
        "SELECT idVenda, idBico, dtVenda, hrVenda, ADDTIME(dtVenda, hrVenda) AS DtHrVenda,\r\n"
        "  encerranteInicial, encerranteFinal\r\n"
        "FROM vendas\r\n"
        "WHERE idVenda = 11\r\n"
        "FOR UPDATE",
        "SELECT idVenda, idBico, ADDTIME(dtVenda, hrVenda) AS DtHrVenda, encerranteInicial,\r\n"
        "  encerranteFinal\r\n"
        "FROM vendas\r\n"
        "WHERE idVenda = 10",
        // In one statement, the nozzle's sales that could close the gap: those
        // between the two (Entre: strictly, in the chain order), those with the
        // gap's readings, and the open ones starting near it, of any date.
        "SELECT x.idVenda, x.encerranteInicial, x.encerranteFinal, (x.encerranteFinal BETWEEN "
        "a.encerranteFinal AND b.encerranteFinal AND (a.encerranteFinal < x.encerranteFinal OR "
        "(a.encerranteFinal IS NULL AND x.encerranteFinal IS NOT NULL) OR (a.encerranteFinal <=> "
        "x.encerranteFinal AND a.idVenda < x.idVenda)) AND (x.encerranteFinal < b.encerranteFinal "
        "OR (x.encerranteFinal IS NULL AND b.encerranteFinal IS NOT NULL) OR (x.encerranteFinal "
        "<=> b.encerranteFinal AND x.idVenda < b.idVenda))) AS Entre, (x.encerranteFinal = "
        "1012.34 AND x.encerranteInicial = 1000) AS MesmasLeituras FROM vendas a, vendas b, "
        "vendas x WHERE a.idVenda = 10 AND b.idVenda = 11 AND x.idBico = b.idBico AND "
        "(x.encerranteFinal BETWEEN a.encerranteFinal AND b.encerranteFinal OR x.encerranteFinal "
        "= 1012.34 AND x.encerranteInicial = 1000 OR x.encerranteFinal IS NULL AND "
        "x.encerranteInicial BETWEEN 999.99 AND 1012.35) ORDER BY x.encerranteFinal, x.idVenda",
        R"(SELECT @idVenda:= getId("vendas"))",
        R"(INSERT INTO vendas SET idVenda = @idVenda ,tipo = "ABS" ,status = "A" ,idBico = 1 )"
        R"(,idVendedor = NULL ,dtVenda = '2018-09-14' ,hrVenda = '17:10:41' ,subtotal = 70.08 )"
        R"(,vTotal = 70.08 ,encerranteInicial = 1000 ,encerranteFinal = 1012.34 ,custoVenda = 50.8828)",
        R"(INSERT INTO itens_vendas SET idVenda = @idVenda ,idItem = 1 ,tipo = "C" ,dtInclusao = '2018-09-14' )"
        R"(,idEstoque = 7 ,idProduto = 3 ,nome = 'GASOLINA COMUM' ,un = 'L' ,cstICMS = '060' ,pICMS = 18 )"
        R"(,qtde = 12.34 ,custoUn = 4.1234 ,vAquisicao = 4.05 ,valUn = 5.679 ,vSubTotal = 70.08 ,vTotal = 70.08)",
        "COMMIT",
        "SET autocommit=1",
    };
    EXPECT_EQ(statements, expected);
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
}

// The statements of the window's session since `session` was taken, but
// for the one inside getId (the station's, not ours).
std::vector<std::string> SessionStatements(TestDatabase &log, std::int64_t session) {
    std::vector<std::string> statements;
    for (const TestRow &row : log.Query("SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log "
                                        "WHERE command_type = 'Query' AND thread_id = " +
                                        std::to_string(session) + " AND argument NOT LIKE 'UPDATE ids %'"))
        statements.push_back(row[0].value_or("NULL"));
    return statements;
}

// From the lock wait's setting to the end of the transaction.
std::vector<std::string> WriteOf(const std::vector<std::string> &statements) {
    const auto begin =
        std::find(statements.begin(), statements.end(), "SET SESSION innodb_lock_wait_timeout = 5");
    const auto end = std::find(begin, statements.end(), "SET autocommit=1");
    return {begin, end == statements.end() ? end : end + 1};
}

// A selection written with one confirmation sends each gap's lookup, then
// for each sale exactly the statements of its double-click's write, in the
// list's order, one transaction each; the analysis comes after.
TEST(LostFuelingGeneralLog, ASelectionSendsEachSalesDoubleClickStatementsInOrder) {
    const std::vector<int> nozzles{1, 2, 3};
    TestDatabase db, apart;
    LoadGaps(db);
    LoadGaps(apart);
    Station selection(db), doubleClicks(apart);
    selection.Analyze();
    doubleClicks.Analyze();
    const std::int64_t selectionSession = selection.SessionId();
    const std::int64_t doubleClickSession = doubleClicks.SessionId();

    std::vector<std::string> batch, single;
    {
        GeneralLog log(db);
        BatchWriteHooks hooks;
        hooks.confirm = [](const LostFuelingBatchPlan &) { return true; };
        selection.WriteSelected(nozzles, hooks);
        // Without an analysis between them, all on one session.
        for (int bico : nozzles) {
            doubleClicks.SelectGap(bico);
            WindowHooks window;
            doubleClicks.Generate(window.Hooks());
        }
        batch = SessionStatements(db, selectionSession);
        single = SessionStatements(db, doubleClickSession);
    }

    std::vector<std::string> lookups, writes;
    std::vector<std::string> rest = single;
    for (std::size_t i = 0; i < nozzles.size(); ++i) {
        lookups.push_back(rest.front());
        const std::vector<std::string> write = WriteOf(rest);
        ASSERT_FALSE(write.empty());
        writes.insert(writes.end(), write.begin(), write.end());
        rest.erase(rest.begin(),
                   std::search(rest.begin(), rest.end(), write.begin(), write.end()) + write.size());
    }
    std::vector<std::string> expected = lookups;
    expected.push_back(kWriteSessionProbe);  // once, before the one question
    expected.insert(expected.end(), writes.begin(), writes.end());
    EXPECT_EQ(batch, expected);
    EXPECT_EQ(std::count(batch.begin(), batch.end(), "COMMIT"), 3);
    EXPECT_EQ(db.Scalar("SELECT GROUP_CONCAT(idBico ORDER BY idVenda) FROM vendas WHERE tipo = 'ABS'"),
              "1,2,3");
}

// Where a word stands in an upper-cased text, from `from` on, or npos.
std::size_t FindWord(const std::string &text, const std::string &word, std::size_t from = 0) {
    const auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !wordChar(text[at - 1])) && (end == text.size() || !wordChar(text[end]))) return at;
    }
    return std::string::npos;
}

// A word followed by an opening parenthesis, blanks between allowed.
bool HasWordThenParenthesis(const std::string &text, const std::string &word, std::size_t from = 0) {
    for (std::size_t at = FindWord(text, word, from); at != std::string::npos;
         at = FindWord(text, word, at + 1)) {
        std::size_t next = at + word.size();
        while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
        if (next < text.size() && text[next] == '(') return true;
    }
    return false;
}

// A window function (OVER (...)) or a common table expression (WITH ...
// AS (...)): what MySQL 5.5 to 5.7 and MariaDB before 10.2 refuse.
bool NeedsANewerServer(std::string statement) {
    for (char &c : statement) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (HasWordThenParenthesis(statement, "OVER")) return true;
    const std::size_t with = FindWord(statement, "WITH");
    return with != std::string::npos && HasWordThenParenthesis(statement, "AS", with);
}

TEST(LostFuelingGeneralLog, TheCheckForNewerSyntaxFindsIt) {
    EXPECT_TRUE(NeedsANewerServer("SELECT ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) FROM t"));
    EXPECT_TRUE(NeedsANewerServer("select rank() over(order by b) from t"));
    EXPECT_TRUE(NeedsANewerServer("WITH s AS (SELECT 1) SELECT * FROM s"));
    EXPECT_TRUE(NeedsANewerServer("with recursive s (n) as\r\n(select 1) select n from s"));
    EXPECT_FALSE(NeedsANewerServer("SELECT x.tipo AS Lado FROM vendas x WHERE x.idVenda IN (1, 2)"));
    EXPECT_FALSE(NeedsANewerServer("SELECT COUNT(*) AS moreover FROM vendas_over"));
}

// Every statement the analysis and a written double-click send, whatever
// the station's indexes, is one MySQL 5.5 and MariaDB 5.5 take.
TEST(LostFuelingGeneralLog, NoStatementNeedsAServerNewerThanMySql55) {
    const char *const indexSets[] = {
        "",
        "ALTER TABLE vendas DROP KEY ix_vendas_bico, ADD KEY ix_vendas_idbico (idBico)",
        "ALTER TABLE vendas DROP KEY ix_vendas_bico",
        "ALTER TABLE vendas DROP KEY ix_vendas_bico, DROP KEY ix_vendas_data",
    };
    for (const char *indexes : indexSets) {
        SCOPED_TRACE(indexes);
        TestDatabase db;
        LoadGaps(db);
        if (*indexes) db.Exec(indexes);
        Station station(db);
        WindowHooks window;
        window.analysis = [&station] { station.Analyze(); };
        std::vector<std::string> statements;
        {
            GeneralLog log(db);
            station.Analyze();
            station.SelectGap(1);
            station.Generate(window.Hooks());
            statements = db.LoggedStatements();
        }
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "1");
        EXPECT_GT(statements.size(), 5u);
        for (const std::string &statement : statements)
            EXPECT_FALSE(NeedsANewerServer(statement)) << statement;
    }
}

// A refusal before the question: the lookup finds no row, and one more
// statement tells a later sale without item 1 from one gone; nothing else
// reaches the server before the analysis runs again.
TEST(LostFuelingGeneralLog, ALookupWithoutARowIsFollowedOnlyByWhetherTheSaleIsThere) {
    TestDatabase db;
    LoadGaps(db);
    Station station(db);
    station.Analyze();
    station.SelectGap(8);  // its later sale, 81, has no item 1
    const std::int64_t session = station.SessionId();
    std::vector<std::string> statements;
    {
        GeneralLog log(db);
        WindowHooks window;  // the analysis after the refusal does nothing here
        EXPECT_THROW(station.Generate(window.Hooks()), LostFuelingRefused);
        statements = SessionStatements(db, session);
    }
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_TRUE(statements[0].find("WHERE v.idVenda = 81\r\n  AND i.idItem = 1") != std::string::npos)
        << statements[0];
    EXPECT_EQ(statements[1], "SELECT idVenda\r\nFROM vendas\r\nWHERE idVenda = 81");
}

}  // namespace
