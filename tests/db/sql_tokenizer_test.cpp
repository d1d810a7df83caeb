// How a statement text becomes the statement sent: parameter places,
// lexical rules, and the text without a colon sent as it is.
#include <gtest/gtest.h>

#include "db/errors.h"
#include "db/internal/sql_tokenizer.h"
#include "db/sql_strings.h"
#include "thrown.h"

namespace {

// Feeds texts to ParseStatement and compares the resulting pieces and parameter names, with no
// server involved. The lines of a case are joined with CRLF, the same form TZSQLStrings::Text
// produces, so line breaks reach the parser as they would from a query. Further tests cover colons
// that must be refused and how TZSQLStrings splits and rejoins lines.
QString JoinLines(const QStringList &lines) {
    QString text;
    for (const QString &line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

// The statement with each place shown as "?".
QString Rendered(const ParsedStatement &statement) {
    // The pieces are the text around the places, one more than there are places. ":a + :b" gives
    // an empty piece, " + " and another empty piece; dropping the empty ones would lose the places
    // at the ends.
    return statement.pieces.join(u'?');
}

// names holds each parameter once, in order of first appearance, so it can be shorter than the
// number of places.
struct ParseCase {
    const char *name;
    QStringList lines;
    QString statement;
    QStringList names;
};

class StatementText : public testing::TestWithParam<ParseCase> {};

TEST_P(StatementText, BecomesStatementAndParameters) {
    const ParseCase &c = GetParam();
    const ParsedStatement parsed = ParseStatement(JoinLines(c.lines));
    EXPECT_EQ(Rendered(parsed), c.statement);
    EXPECT_EQ(parsed.names, c.names);
}

// Once a text has a colon outside quotes and comments, it is rebuilt: runs of blanks, line breaks
// and comments shrink to one blank, and both ends are trimmed. None is added where there was none,
// so x=:x becomes x=?. Without any colon even the comment and the final CRLF stay. For ":Id OR b =
// :ID" there are two places but one name, in its first spelling.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatementText,
    testing::Values(
        ParseCase{"InsertExample",
                  {"INSERT INTO vendas", "SET", "   idVenda           = @idVenda",
                   "  ,idBico            = :idBico"},
                  "INSERT INTO vendas SET idVenda = @idVenda ,idBico = ?",
                  {"idBico"}},
        ParseCase{"AssignmentIsNoParameter",
                  {"SELECT @idVenda:= getId(\"vendas\")"},
                  "SELECT @idVenda:= getId(\"vendas\")",
                  {}},
        ParseCase{"NoColonKeepsLineBreaksAndBlanks",
                  {"  SELECT 1", "  FROM   dual -- note"},
                  "  SELECT 1\r\n  FROM   dual -- note\r\n",
                  {}},
        ParseCase{"ColonsInsideQuotes",
                  {"SELECT ':x', \":y\", `:z` FROM t WHERE a = :a"},
                  "SELECT ':x', \":y\", `:z` FROM t WHERE a = ?",
                  {"a"}},
        ParseCase{"EscapedAndDoubledQuotes",
                  {"SELECT 'it\\'s :no', 'a''b:c', \"q\"\":\" , :p"},
                  "SELECT 'it\\'s :no', 'a''b:c', \"q\"\":\" , ?",
                  {"p"}},
        ParseCase{"CommentsDropped",
                  {"SELECT a -- :not", "# :no", "/* :nope */ FROM t WHERE b = :b"},
                  "SELECT a FROM t WHERE b = ?",
                  {"b"}},
        ParseCase{"CommentBetweenWordsSeparates",
                  {"SELECT a/*c*/FROM t WHERE x=:x"},
                  "SELECT a FROM t WHERE x=?",
                  {"x"}},
        ParseCase{"DoubleColonIsOneColon",
                  {"SELECT x::y FROM t WHERE c = :c"},
                  "SELECT x:y FROM t WHERE c = ?",
                  {"c"}},
        ParseCase{"RepeatedNameIsOneParameter", {"WHERE a = :Id OR b = :ID"}, "WHERE a = ? OR b = ?", {"Id"}},
        ParseCase{"QuotedNames",
                  {"VALUES (:`my param`, :\"other\", :'third')"},
                  "VALUES (?, ?, ?)",
                  {"my param", "other", "third"}},
        ParseCase{"TwoCharacterOperators",
                  {"SELECT a<=b, a>=b, a<>b, 1<<2, 8>>1, @v:=3, :p"},
                  "SELECT a<=b, a>=b, a<>b, 1<<2, 8>>1, @v:=3, ?",
                  {"p"}},
        ParseCase{"TrimmedAcrossLines", {"", "\t  SELECT :a  ", ""}, "SELECT ?", {"a"}},
        ParseCase{"PlaceAtBothEnds", {":a + :b"}, "? + ?", {"a", "b"}}),
    [](const testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

class IncorrectColon : public testing::TestWithParam<const char *> {};

TEST_P(IncorrectColon, RaisesWhenTheTextIsSet) {
    EXPECT_STREQ(Thrown<EZDatabaseError>([&] { ParseStatement(QString::fromUtf8(GetParam())); }).what(),
                 "Incorrect token followed by \":\"");
}

// A name or quoted name must follow the colon directly; a blank, a bracket, a comment, an @ or the
// end of the text does not count. "::=" is refused too, although "::" in x::y stands for one
// colon.
INSTANTIATE_TEST_SUITE_P(Texts, IncorrectColon,
                         testing::Values("SELECT :", "SELECT : a", "SELECT :)", "SELECT 1 ::=2",
                                         "SELECT :-- c\r\n", "SELECT :@x"));

TEST(SqlStrings, SetTextSplitsLinesAndTextEndsEachWithCrLf) {
    TZSQLStrings sql;
    // LF, CRLF and a lone CR each end one line, and the final break adds no empty fifth line.
    sql.SetText(QStringLiteral("SELECT 1\nFROM a\r\nWHERE b\rAND c\r\n"));
    EXPECT_EQ(sql.Lines(), QStringList({"SELECT 1", "FROM a", "WHERE b", "AND c"}));
    EXPECT_EQ(sql.Text(), QStringLiteral("SELECT 1\r\nFROM a\r\nWHERE b\r\nAND c\r\n"));
    sql.Add(QStringLiteral("LIMIT 1"));
    EXPECT_EQ(sql.Count(), 5);
    sql.Clear();
    // With no lines there is no CRLF either, so the text is truly empty.
    EXPECT_EQ(sql.Text(), QString());
}

}  // namespace
