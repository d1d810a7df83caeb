#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "db/session_charset.h"

struct ClientApi;
struct st_mysql_res;  // MYSQL_RES, kept out of the public headers

// How a result column's values are held, from the kind the server reports.
enum class ColumnKind {
    Integer,   // integer kinds and decimals without places, up to 32 bits
    LargeInt,  // the same where the width needs 64 bits
    Double,    // decimal with places, double
    Float,     // single precision
    Date,      // the date at midnight
    Time,      // the time of day on day 0
    DateTime,  // date-time, timestamp
    Text,      // character kinds, converted from the session's set
    Binary,    // byte strings, one character per byte
};

struct ResultColumn {
    QString label;
    ColumnKind kind;
};

// One value of a row as it is held after parsing.
struct ResultCell {
    enum class Held : std::uint8_t { Null, Integer, Number, DateTime, Text };
    Held held = Held::Null;
    std::int64_t integer = 0;
    double number = 0;  // Number and DateTime
    QString text;       // Text: the converted value
    // The server's bytes, valid while the result is open.
    const char *bytes = nullptr;
    std::size_t size = 0;
};

// The value as text: the converted text of a character column, the
// server's digits for the other kinds (made only when asked for).
QString CellText(const ResultCell &cell);

// The rows of one result, all in client memory as the client library
// stored them, and the cursor on them. A value is parsed when it is first
// read on the current row: the rows are not copied, so a large result costs
// what the library holds and nothing more.
class ResultSet {
public:
    ResultSet() = default;
    // Takes over a stored result, freed through api; the charset converts the
    // values of text columns.
    ResultSet(const ClientApi &api, st_mysql_res *result, std::vector<ResultColumn> columns,
              SessionCharset charset);
    ResultSet(ResultSet &&other) noexcept;
    ResultSet &operator=(ResultSet &&other) noexcept;

    const std::vector<ResultColumn> &Columns() const { return columns_; }
    std::size_t RowCount() const { return rowCount_; }

    void First();
    void Next();
    bool Eof() const { return cursor_ >= rowCount_; }
    // The cell of the current row; null when the cursor is past the end.
    const ResultCell *Current(std::size_t column) const;

private:
    void Fetch();  // makes the row at the library's cursor current

    struct ResultFreer {
        const ClientApi *api;
        void operator()(st_mysql_res *result) const noexcept;
    };

    std::unique_ptr<st_mysql_res, ResultFreer> result_{nullptr, ResultFreer{nullptr}};
    std::vector<ResultColumn> columns_;
    std::optional<SessionCharset> charset_;
    std::size_t rowCount_ = 0;
    std::size_t cursor_ = 0;
    char **row_ = nullptr;  // MYSQL_ROW
    const unsigned long *lengths_ = nullptr;
    // The current row's values, parsed on first read.
    mutable std::vector<ResultCell> cells_;
    mutable std::vector<bool> parsed_;
};

// The column kind from what the server reports for a result column.
ColumnKind ColumnKindOf(int fieldType, unsigned flags, unsigned decimals, unsigned long length,
                        unsigned charsetNumber);

// Parses the server's text for a value of a column kind; text is already
// converted for Text columns. A date or date-time that comes to day 0
// (the zero date among them) is held as NULL.
ResultCell ParseCell(ColumnKind kind, const char *bytes, std::size_t size, QString text);
