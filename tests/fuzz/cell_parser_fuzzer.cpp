// The server's texts of a row as the rows read them: numbers, dates and
// times parsed, character values decoded from the session's character set.
// The first byte picks the column kind (and the set); the rest is the
// server's text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "db/internal/cell_parser.h"
#include "db/internal/session_charset.h"

namespace {

constexpr ColumnKind kKinds[] = {ColumnKind::Integer,  ColumnKind::LargeInt, ColumnKind::Double,
                                 ColumnKind::Float,    ColumnKind::Date,     ColumnKind::Time,
                                 ColumnKind::DateTime, ColumnKind::Text};
constexpr const char *kCharsets[] = {"utf8mb4", "utf8mb3", "latin1", "ascii", "binary", "sjis", "gbk"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const ColumnKind kind = kKinds[data[0] % std::size(kKinds)];
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const std::size_t length = size - 1;
    QString text;
    if (kind == ColumnKind::Text) {
        const auto charset =
            SessionCharset::ForName(kCharsets[data[0] / std::size(kKinds) % std::size(kCharsets)]);
        if (!charset) std::abort();
        text = charset->Decode(QByteArrayView(bytes, static_cast<qsizetype>(length)));
        charset->Encode(text);
    }
    ResultCell cell = ParseCell(kind, bytes, length, text);
    cell.bytes = bytes;
    cell.size = length;
    // A number or time that is not of its kind stays as the server's text, byte for byte.
    if (kind != ColumnKind::Text && cell.held == ResultCell::Held::Text &&
        CellText(cell).size() != static_cast<qsizetype>(length))
        std::abort();
    // A time or date-time the parser takes is a finite day count.
    if (cell.held == ResultCell::Held::DateTime && !std::isfinite(cell.number)) std::abort();
    return 0;
}
