#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class TGapTable;

// The gap list as text for other programs: the clipboard, spreadsheets and
// files. Every text of a value is the grid's own, or the grid's number
// without its thousands separator where a file must be read back.

// The grid's column titles, in the grid's order.
QStringList GapGridTitles();

// One row's values as the grid shows them, in the grid's column order.
QStringList GapGridTexts(const TGapTable &table, int row, const QLocale &locale);

// Tab-separated text for the clipboard: the title line, then the rows in
// the order given; every line ends with a line feed. A tab or a line break
// inside a value becomes a space, so that each value keeps its own cell.
QString GapRowsAsTabText(const TGapTable &table, const QList<int> &rows, const QLocale &locale);

// ';' where the locale writes decimals with a comma (what spreadsheets
// expect there), ',' otherwise.
QChar CsvSeparator(const QLocale &locale);

// The whole table as CSV: UTF-8 with a byte-order mark, the grid's columns
// and then idVendaAnterior and idVendaPosterior, numbers with the locale's
// decimal separator and no thousands separator, lines ended by CR LF.
QByteArray GapTableAsCsv(const TGapTable &table, const QLocale &locale);

// "quebras_2024-09-01_2024-09-30.<extension>".
QString DefaultExportFileName(const QDate &start, const QDate &end, const QString &extension);

// Writes the bytes to a temporary file beside `path` and renames it to
// `path` only when every byte is written: a failure leaves no file behind,
// and an existing file is kept as it was. Throws Exception on failure.
void SaveFileAtomically(const QString &path, const QByteArray &bytes);
