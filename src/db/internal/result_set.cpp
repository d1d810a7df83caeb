/*
 * Walks a stored result row by row and parses cells only on demand. First and Next set cursor_,
 * then Fetch takes the library's next row, so both cursors advance in step. Fetch also clears the
 * parsed_ flags, which makes Current rebuild a cell on its first read in the new row. Row pointers
 * and cell bytes point into memory that result_ owns and hold only while it lives.
 */
#include "db/internal/result_set.h"

#include <algorithm>
#include <utility>

ResultSet::ResultSet(ResultHandle result, std::vector<ResultColumn> columns, SessionCharset charset)
    : api_(result.get_deleter().api),
      result_(std::move(result)),
      columns_(std::move(columns)),
      charset_(std::move(charset)),
      cells_(columns_.size()),
      parsed_(columns_.size(), false) {
    rowCount_ = static_cast<std::size_t>(api_->numRows(result_.get()));
    First();
}

ResultSet::ResultSet(ResultSet &&other) noexcept {
    *this = std::move(other);
}

ResultSet &ResultSet::operator=(ResultSet &&other) noexcept {
    if (this == &other) return *this;
    // Leaves the source without rows, so its Eof() is true and its Current() gives null. The row
    // pointers can move along because the stored result itself stays where it is.
    api_ = std::exchange(other.api_, nullptr);
    result_ = std::move(other.result_);
    columns_ = std::move(other.columns_);
    charset_ = std::move(other.charset_);
    rowCount_ = std::exchange(other.rowCount_, 0);
    cursor_ = std::exchange(other.cursor_, 0);
    row_ = std::exchange(other.row_, nullptr);
    lengths_ = std::exchange(other.lengths_, nullptr);
    cells_ = std::move(other.cells_);
    parsed_ = std::move(other.parsed_);
    return *this;
}

void ResultSet::First() {
    cursor_ = 0;
    if (!result_) return;
    api_->dataSeek(result_.get(), 0);
    Fetch();
}

void ResultSet::Next() {
    if (Eof()) return;
    ++cursor_;
    Fetch();
}

void ResultSet::Fetch() {
    std::fill(parsed_.begin(), parsed_.end(), false);
    row_ = nullptr;
    lengths_ = nullptr;
    if (Eof()) return;
    const ClientApi &api = *result_.get_deleter().api;
    // The lengths belong to the row just fetched, so they are asked for second. Without a row the
    // count is cut to the cursor, which makes Eof() true and keeps Current from indexing a null
    // row_.
    row_ = api.fetchRow(result_.get());
    if (row_)
        lengths_ = api.fetchLengths(result_.get());
    else
        rowCount_ = cursor_;  // a stored result has every row; never expected
}

const ResultCell *ResultSet::Current(std::size_t column) const {
    if (Eof()) return nullptr;
    if (!parsed_[column]) {
        const char *bytes = row_[column];
        // A null pointer is SQL NULL; an empty string has a pointer and length 0.
        if (!bytes) {
            cells_[column] = ResultCell{};
        } else {
            const std::size_t size = lengths_[column];
            const ColumnKind kind = columns_[column].kind;
            // Only character columns need their text now; the others keep
            // the server's bytes and make their text when it is read.
            QString text;
            if (kind == ColumnKind::Text)
                text = charset_->Decode(QByteArrayView(bytes, static_cast<qsizetype>(size)));
            else if (kind == ColumnKind::Binary)
                text = QString::fromLatin1(bytes, static_cast<qsizetype>(size));
            ResultCell &cell = cells_[column];
            cell = ParseCell(kind, bytes, size, std::move(text));
            // Set after the assignment above, which replaces the whole cell.
            cell.bytes = bytes;
            cell.size = size;
        }
        parsed_[column] = true;
    }
    return &cells_[column];
}
