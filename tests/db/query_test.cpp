// Query objects against the private server: reading each column kind,
// walking rows, parameters, statements the server rejects, and what a
// disconnect does to the queries bound to the connection.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "db/connection.h"
#include "db/errors.h"
#include "db/query.h"
#include "test_server.h"
#include "thrown.h"

namespace {

// Runs TZQuery over a TZConnection on the rows that column_kinds.sql loads, which are loaded again
// for each test. Tests build a statement, set its parameters, open or execute it and look at the
// fields. Effects on the server are confirmed through database_ or through a further statement on
// connection_, which also shows that the session still works. The row ids matter: 1 carries
// ordinary values, 2 carries NULLs and 3 the zero dates with a midnight time.
class QueryTest : public testing::Test {
protected:
    void SetUp() override {
        database_.ExecFile("column_kinds.sql");
        PointAt(connection_, database_);
    }

    // Opens the kinds row with that id.
    void OpenRow(TZQuery &query, int id) {
        // Add already makes the parameter known, so its value can be set before Open sends
        // anything.
        query.SQL().Add("SELECT * FROM kinds WHERE id = :id");
        query.ParamByName("id").AsInteger(id);
        query.Open();
        // ASSERT_FALSE returns from this helper alone; the calling test is marked failed but goes
        // on with its next line.
        ASSERT_FALSE(query.Eof());
    }

    // Members are destroyed in reverse order, so the connection ends before the database object it
    // points at. Queries local to a test body are gone before both.
    TestDatabase database_;
    TZConnection connection_;
};

// One column of row 1 with what it must read as. The text is expected from both Text() and
// AsString(), while check holds the typed reads that make sense only for that kind.
struct ReadCase {
    const char *column;
    Variant::Type variantType;
    const char *text;
    std::function<void(const TZField &)> check;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the one from QueryTest.
class ColumnRead : public QueryTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ColumnRead, ReadsByTheKindTheServerReports) {
    const ReadCase &c = GetParam();
    TZQuery query(&connection_);
    OpenRow(query, 1);
    const TZField &field = query.FieldByName(c.column);
    EXPECT_FALSE(field.IsNull());
    EXPECT_EQ(field.AsVariant().VarType(), c.variantType);
    EXPECT_EQ(field.Text(), QString::fromUtf8(c.text));
    EXPECT_EQ(field.AsString(), QString::fromUtf8(c.text));
    c.check(field);
}

// The values sit where a wrong conversion shows. 4294967295 is the largest unsigned 32-bit number,
// so it needs Int64. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through
// double would end in 992. The float column must print 0.1 although its widened value is slightly
// larger. Date 43357.0 counts days, with the time of day as the fraction.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ColumnRead,
    testing::Values(
        ReadCase{"dec3", Variant::Type::Double, "1000.056",
                 [](const TZField &f) {
                     // Raw currency is the amount times 10000, so 1000.056 becomes 10000560 with
                     // nothing rounded away.
                     EXPECT_EQ(f.AsCurrency().Raw(), 10000560);
                     EXPECT_EQ(f.AsVariant().ToDouble(), 1000.056);
                 }},
        ReadCase{"dec0", Variant::Type::Integer, "123456789",
                 [](const TZField &f) {
                     EXPECT_EQ(f.AsInteger(), 123456789);
                     // The scaled amount, 123456789 times 10000, no longer fits 32 bits even
                     // though the integer itself does.
                     EXPECT_EQ(f.AsCurrency().Raw(), 1234567890000);
                 }},
        ReadCase{"dec0wide", Variant::Type::Int64, "123456789012345",
                 [](const TZField &f) { EXPECT_EQ(f.AsVariant().ToInt64(), 123456789012345); }},
        // The product with 10 000 lies just above 23 549.5.
        ReadCase{"dbl", Variant::Type::Double, "2.35495",
                 [](const TZField &f) { EXPECT_EQ(f.AsCurrency().Raw(), 23550); }},
        ReadCase{"flt", Variant::Type::Double, "0.1",
                 [](const TZField &f) { EXPECT_EQ(f.AsVariant().ToDouble(), static_cast<double>(0.1f)); }},
        ReadCase{"i", Variant::Type::Integer, "-7", [](const TZField &f) { EXPECT_EQ(f.AsInteger(), -7); }},
        ReadCase{"iu", Variant::Type::Int64, "4294967295",
                 [](const TZField &f) { EXPECT_EQ(f.AsVariant().ToInt64(), 4294967295); }},
        ReadCase{"bi", Variant::Type::Int64, "9007199254740993",
                 [](const TZField &f) { EXPECT_EQ(f.AsVariant().ToInt64(), 9007199254740993); }},
        ReadCase{"dt", Variant::Type::Date, "2018-09-14",
                 [](const TZField &f) { EXPECT_EQ(f.AsDateTime(), 43357.0); }},
        ReadCase{"tm", Variant::Type::Date, "14:05:33",
                 [](const TZField &f) { EXPECT_EQ(f.AsDateTime(), EncodeTime(QTime(14, 5, 33))); }},
        ReadCase{"dtm", Variant::Type::Date, "2018-09-14 14:05:33.250",
                 [](const TZField &f) {
                     EXPECT_EQ(f.AsDateTime(),
                               EncodeDateTime(QDateTime(QDate(2018, 9, 14), QTime(14, 5, 33, 250))));
                 }},
        ReadCase{"ts", Variant::Type::Date, "2018-09-14 14:05:33",
                 [](const TZField &f) {
                     // Converted back to a calendar value before comparing, so the last bits of
                     // the double do not matter here.
                     EXPECT_EQ(DateTimeOf(f.AsDateTime()), QDateTime(QDate(2018, 9, 14), QTime(14, 5, 33)));
                 }},
        ReadCase{"txt", Variant::Type::String, "Bico ção € ⛽🚗", [](const TZField &) {}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.column); });

TEST_F(QueryTest, NullReadsAsZeroEmptyDayZeroAndTheNullVariant) {
    TZQuery query(&connection_);
    OpenRow(query, 2);
    for (const char *column : {"dec3", "dec0", "dbl", "flt", "i", "bi", "dt", "tm", "dtm", "ts", "txt"}) {
        SCOPED_TRACE(column);
        const TZField &field = query.FieldByName(column);
        EXPECT_TRUE(field.IsNull());
        EXPECT_EQ(field.AsCurrency().Raw(), 0);
        EXPECT_EQ(field.AsDateTime(), 0.0);
        EXPECT_EQ(field.AsInteger(), 0);
        EXPECT_EQ(field.AsString(), QString());
        EXPECT_EQ(field.Text(), QString());
        EXPECT_TRUE(field.AsVariant().IsNull());
    }
}

TEST_F(QueryTest, ZeroDateReadsAsNullButMidnightTimeDoesNot) {
    TZQuery query(&connection_);
    OpenRow(query, 3);
    for (const char *column : {"dt", "dtm", "ts"}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(query.FieldByName(column).IsNull());
        EXPECT_TRUE(query.FieldByName(column).AsVariant().IsNull());
        EXPECT_EQ(query.FieldByName(column).AsDateTime(), 0.0);
    }
    // Midnight is stored as 0.0, the same number a zero date gives, so the null state cannot be
    // derived from the number.
    EXPECT_FALSE(query.FieldByName("tm").IsNull());
    EXPECT_EQ(query.FieldByName("tm").AsDateTime(), 0.0);
}

TEST_F(QueryTest, DateJoinedWithTimeByTheServerReadsAsDateTime) {
    TZQuery query(&connection_);
    // The column is computed by the server rather than stored, and AsDateTime must still return
    // both parts: the day from dt and the time from tm.
    query.SQL().Add("SELECT ADDTIME(dt, tm) AS DtHrVenda FROM kinds WHERE id = 1");
    query.Open();
    EXPECT_EQ(DateTimeOf(query.FieldByName("DtHrVenda").AsDateTime()),
              QDateTime(QDate(2018, 9, 14), QTime(14, 5, 33)));
}

TEST_F(QueryTest, CursorWalksEveryRowOnce) {
    TZQuery query(&connection_);
    query.SQL().Add("SELECT id FROM kinds ORDER BY id");
    query.Open();
    EXPECT_EQ(query.RecordCount(), 3);
    QList<int> ids;
    // The field is looked up as "ID" though the statement selects id: names match without regard
    // to case.
    for (; !query.Eof(); query.Next()) ids.append(query.FieldByName("ID").AsInteger());
    EXPECT_EQ(ids, QList<int>({1, 2, 3}));
    // Next at the end stays at the end. There a known field reads as NULL instead of raising, and
    // First goes back to row 1 without another Open.
    query.Next();
    EXPECT_TRUE(query.Eof());
    EXPECT_TRUE(query.FieldByName("id").IsNull());
    query.First();
    EXPECT_EQ(query.FieldByName("id").AsInteger(), 1);

    TZQuery empty(&connection_);
    empty.SQL().Add("SELECT id FROM kinds WHERE id < 0");
    empty.Open();
    // Active says that a result is open, not that it has rows, so an empty result is both active
    // and at Eof.
    EXPECT_TRUE(empty.Active());
    EXPECT_TRUE(empty.Eof());
}

TEST_F(QueryTest, UnknownFieldAndParameterNamesRaise) {
    TZQuery query(&connection_);
    OpenRow(query, 1);
    EXPECT_EQ(query.FieldByName("DEC3").AsCurrency().Raw(), 10000560);
    // Compares addresses: both spellings must reach the same parameter object, not two with equal
    // values.
    EXPECT_EQ(&query.ParamByName("ID"), &query.ParamByName("id"));
    EXPECT_STREQ(Thrown<EZDatabaseError>([&] { query.FieldByName("nope"); }).what(),
                 "Field 'nope' not found");
    EXPECT_STREQ(Thrown<EZDatabaseError>([&] { query.ParamByName("nope"); }).what(),
                 "Parameter 'nope' not found");
}

TEST_F(QueryTest, ExecSqlAndOpenDrainEveryResult) {
    TZQuery call(&connection_);
    call.SQL().Add("CALL two_results()");
    // A CALL can return several results, and the client protocol refuses a new statement until all
    // are read. The Open that follows directly would fail if ExecSQL left one behind.
    call.ExecSQL();
    call.Open();
    EXPECT_EQ(call.FieldByName("v").AsInteger(), 1);
    EXPECT_EQ(call.RecordCount(), 1);
    TZQuery select(&connection_);
    select.SQL().Add("SELECT id FROM kinds");
    // Executing a SELECT also produces rows; they have to be fetched or discarded although nobody
    // reads them.
    select.ExecSQL();
    // Nothing is left pending on the session.
    EXPECT_EQ(FirstValue(connection_, "SELECT 42 AS v"), "42");
}

TEST_F(QueryTest, RejectedStatementRaisesAndLeavesTheSessionUsable) {
    TZQuery query(&connection_);
    query.SQL().Add("SELECT * FROM no_such_table");
    // The error carries the server's own number, and its text gets the prefix "SQL Error: ". A
    // rejected statement is not a lost session, so the connection stays open while the query is
    // left inactive.
    const EZSQLException error = Thrown<EZSQLException>([&] { query.Open(); });
    EXPECT_EQ(error.ErrorCode(), 1146);
    EXPECT_EQ(error.Message(), "SQL Error: Table '" + database_.Name() + ".no_such_table' doesn't exist");
    EXPECT_FALSE(query.Active());
    EXPECT_TRUE(connection_.Connected());
    EXPECT_EQ(FirstValue(connection_, "SELECT 42 AS v"), "42");
}

TEST_F(QueryTest, OpenOfAStatementWithoutRowsCannotRetrieveThem) {
    TZQuery query(&connection_);
    query.SQL().Add("DELETE FROM kinds WHERE id = 3");
    // The error is raised after the server has run the statement: the DELETE takes effect, leaving
    // 2 of the 3 rows. Callers cannot take this exception to mean that nothing changed.
    EXPECT_STREQ(Thrown<EZSQLException>([&] { query.Open(); }).what(), "Cannot retrieve Resultset data");
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(FirstValue(connection_, "SELECT COUNT(*) AS v FROM kinds"), "2");
}

TEST_F(QueryTest, IncorrectColonKeepsTheTextAndNothingRuns) {
    TZQuery query(&connection_);
    query.SQL().Add("DELETE FROM kinds");
    // Add raises only after the line has been stored, so Count is 2. The text stays invalid, and
    // ExecSQL raises again instead of sending the first line alone, which would empty the table.
    EXPECT_THROW(query.SQL().Add("WHERE id = :"), EZDatabaseError);
    EXPECT_EQ(query.SQL().Count(), 2);
    EXPECT_STREQ(Thrown<EZDatabaseError>([&] { query.ExecSQL(); }).what(),
                 "Incorrect token followed by \":\"");
    EXPECT_EQ(database_.Scalar("SELECT COUNT(*) FROM kinds"), "3");
}

TEST_F(QueryTest, TextWithQuoteAndBackslashIsStoredUnchanged) {
    // The backslash directly before a quote is the hard case: doubling quotes without also
    // escaping backslashes would end the literal early.
    const QString name = QStringLiteral("O'Brien \\ \"x\" \\' ção ⛽");
    TZQuery insert(&connection_);
    insert.SQL().Add("UPDATE kinds SET txt = :txt WHERE id = 3");
    insert.ParamByName("txt").AsString(name);
    insert.ExecSQL();
    // Read once outside the tested connection and once through it, so that an encoding error
    // undone by the matching decoding error would still be noticed.
    EXPECT_EQ(database_.Scalar("SELECT txt FROM kinds WHERE id = 3"), name.toStdString());
    EXPECT_EQ(FirstValue(connection_, "SELECT txt AS v FROM kinds WHERE id = 3"), name);
}

TEST_F(QueryTest, DisconnectClosesTheBoundQueries) {
    TZQuery query(&connection_);
    OpenRow(query, 1);
    connection_.Disconnect();
    EXPECT_FALSE(query.Active());
    EXPECT_TRUE(query.Eof());
    // A closed query has no fields at all, so the lookup raises, unlike at Eof, where the field
    // exists and reads as NULL.
    EXPECT_THROW(query.FieldByName("dec3"), EZDatabaseError);
    // Reopening prepares it again on a fresh session; the parameter kept its value.
    query.Open();
    EXPECT_EQ(query.FieldByName("id").AsInteger(), 1);
}

TEST_F(QueryTest, SessionVariableLivesOnlyAsLongAsTheSession) {
    TZQuery zqId(&connection_);
    zqId.SQL().SetText("SELECT @idVenda:= getId(\"vendas\")");
    // The colon of := belongs to the assignment and must not be taken for a parameter.
    EXPECT_EQ(zqId.ParamCount(), 0);
    zqId.ExecSQL();
    // Seeing the variable from another query shows that both statements ran on one session; after
    // Disconnect the same SELECT gives NULL because a new session was opened.
    EXPECT_EQ(FirstValue(connection_, "SELECT @idVenda AS v"), "100001");
    connection_.Disconnect();
    TZQuery read(&connection_);
    read.SQL().Add("SELECT @idVenda AS v");
    read.Open();
    EXPECT_TRUE(read.FieldByName("v").IsNull());
}

TEST_F(QueryTest, ParameterValuesStayAcrossTextChangesAndReconnects) {
    TZQuery insert(&connection_);
    // The statement is still incomplete here. Adding lines checks only the colons, and the server
    // sees the text first at ExecSQL.
    insert.SQL().Add("INSERT INTO kinds (id, dec3, txt)");
    insert.SQL().Add("VALUES (:id, :dec3,");
    insert.ParamByName("id").AsInteger(10);
    insert.ParamByName("dec3").AsCurrency(Currency::FromRaw(123400));
    insert.SQL().Add(":txt)");  // id and dec3 keep their values; txt is new and NULL
    insert.ExecSQL();
    connection_.Disconnect();
    // Only id is set again. The second row must get dec3 from the value given before the
    // reconnect, and txt, never set, is written as NULL in both rows.
    insert.ParamByName("id").AsInteger(11);
    insert.ExecSQL();
    EXPECT_EQ(database_.Query("SELECT id, dec3, txt FROM kinds WHERE id >= 10 ORDER BY id"),
              (std::vector<TestRow>{{"10", "12.340", std::nullopt}, {"11", "12.340", std::nullopt}}));
}

TEST_F(QueryTest, QueryAndConnectionMayEndInEitherOrder) {
    auto connection = std::make_unique<TZConnection>();
    PointAt(*connection, database_);
    auto first = std::make_unique<TZQuery>(connection.get());
    TZQuery second(connection.get());
    first->SQL().Add("SELECT id FROM kinds");
    first->Open();
    second.SQL().Add("SELECT id FROM kinds");
    second.Open();
    // One query ends before the connection and one after it. The first must have unbound itself,
    // or ending the connection would reach a destroyed object. The second is closed and its
    // pointer cleared, so its Open raises instead of using a connection that is gone.
    first.reset();
    connection.reset();
    EXPECT_EQ(second.Connection(), nullptr);
    EXPECT_FALSE(second.Active());
    EXPECT_THROW(second.Open(), EZDatabaseError);
}

}  // namespace
