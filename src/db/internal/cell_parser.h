#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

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

// The column kind from what the server reports for a result column.
ColumnKind ColumnKindOf(int fieldType, unsigned flags, unsigned decimals, unsigned long length,
                        unsigned charsetNumber);

// Parses the server's text for a value of a column kind; text is already
// converted for Text columns. A date or date-time that comes to day 0
// (the zero date among them) is held as NULL. A time, or the time of a
// date-time, that is no time the server keeps (minutes past 59, hours past
// a TIME's 838 or a day's 23) is held as the server's text, so that reading
// it as a date-time raises the field's conversion error.
ResultCell ParseCell(ColumnKind kind, const char *bytes, std::size_t size, QString text);
