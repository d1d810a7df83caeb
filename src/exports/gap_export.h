#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

class DateTimeTextFormat;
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

// One CSV line of the fields, each quoted where it holds a separator, a
// quote or a line break; ended by CR LF.
QString CsvLine(const QStringList &fields, QChar separator);

// The whole table as CSV: UTF-8 with a byte-order mark; the grid's columns,
// idVendaAnterior and idVendaPosterior, "Início" and "Fim" (the two sales'
// date-times as 2018-09-14T17:10:41, which spreadsheets read as date-times
// under any settings) and "Situação" (the row's kind); numbers with the
// locale's decimal separator and no thousands separator; lines ended by
// CR LF. Every field that holds a comma, a semicolon, a tab, a quote or a
// line break is quoted, so that a spreadsheet that splits on all three
// separators at once still finds one value per cell.
QByteArray GapTableAsCsv(const TGapTable &table, const QLocale &locale);

// "quebras_2024-09-01_2024-09-30.<extension>".
QString DefaultExportFileName(const QDate &start, const QDate &end, const QString &extension);
