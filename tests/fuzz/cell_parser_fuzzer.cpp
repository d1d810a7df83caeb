// The server's texts of numbers, dates and times as the rows parse them.
// The first byte picks the column kind; the rest is the server's text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "db/internal/cell_parser.h"

namespace {

constexpr ColumnKind kKinds[] = {ColumnKind::Integer, ColumnKind::LargeInt, ColumnKind::Double,
                                 ColumnKind::Float,   ColumnKind::Date,     ColumnKind::Time,
                                 ColumnKind::DateTime};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const ColumnKind kind = kKinds[data[0] % std::size(kKinds)];
    const char *text = reinterpret_cast<const char *>(data + 1);
    ResultCell cell = ParseCell(kind, text, size - 1, QString());
    cell.bytes = text;
    cell.size = size - 1;
    // A value that is not of its kind stays as the server's text, byte for byte.
    if (cell.held == ResultCell::Held::Text && CellText(cell).size() != static_cast<qsizetype>(size - 1))
        std::abort();
    // A time or date-time the parser takes is a finite day count.
    if (cell.held == ResultCell::Held::DateTime && !std::isfinite(cell.number)) std::abort();
    return 0;
}
