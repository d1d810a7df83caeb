#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "db/internal/cell_parser.h"
#include "db/internal/client_handles.h"
#include "db/internal/session_charset.h"

// The rows of one result, all in client memory as the client library
// stored them, and the cursor on them. A value is parsed when it is first
// read on the current row: the rows are not copied, so a large result costs
// what the library holds and nothing more.
class ResultSet {
public:
    ResultSet() = default;
    // Takes over a stored result; the charset converts the values of text
    // columns.
    ResultSet(ResultHandle result, std::vector<ResultColumn> columns, SessionCharset charset);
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

    const ClientApi *api_ = nullptr;
    ResultHandle result_{nullptr, ResultHandleFreer{nullptr}};
    std::vector<ResultColumn> columns_;
    std::optional<SessionCharset> charset_;
    std::size_t rowCount_ = 0;
    std::size_t cursor_ = 0;
    MYSQL_ROW row_ = nullptr;
    const unsigned long *lengths_ = nullptr;
    // The current row's values, parsed on first read.
    mutable std::vector<ResultCell> cells_;
    mutable std::vector<bool> parsed_;
};
