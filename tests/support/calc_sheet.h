#pragma once

// A CSV file opened by a real spreadsheet: LibreOffice Calc, headless,
// importing it the way its first-run dialog does (comma, semicolon and tab
// all separators, the double quote as text delimiter, UTF-8, standard
// column types, special numbers not detected, quoted fields not forced to
// text) under a language, and saving what it read as a flat OpenDocument
// sheet, whose cells are read back with their types.
#include <QByteArray>
#include <QString>
#include <ostream>
#include <vector>

// A cell as Calc holds it: "float" with its number, "date" with its ISO
// date-time, "string" with its text, or "" when empty.
struct Cell {
    QString type;
    QString value;
    bool operator==(const Cell &) const = default;
};
using Sheet = std::vector<std::vector<Cell>>;

std::ostream &operator<<(std::ostream &out, const Cell &cell);

// The file as Calc's first-run import reads it under a language (an LCID:
// 1046 Brazilian Portuguese, 1033 American English).
Sheet OpenInCalc(const QByteArray &csv, int language);
