/*
 * Turns the gap table into text by two paths. For the clipboard, GapRowsAsTabText takes the grid's
 * own texts and flattens tabs and breaks inside them; for a file, GapTableAsCsv formats the raw
 * values again through PlainText and leaves the quoting to CsvLine. Both walk GapGridColumns() for
 * titles and values alike, which keeps the two in step.
 */
#include "exports/gap_export.h"

#include "audit/date_time_text.h"
#include "audit/gap_table.h"
#include "exports/display_format.h"
#include "exports/grid_columns.h"

namespace {

QVariant RawValue(const TGapTable &table, int row, int column) {
    return table.data(table.index(row, column));
}

// A number as a file carries it: the grid's places, no thousands separator.
QString PlainText(const GridColumn &column, const QVariant &value, const QLocale &locale) {
    // A missing value stays an empty field, not a zero.
    if (value.isNull()) return {};
    switch (column.kind) {
        case DisplayKind::Grouped2:
            return FormatPlain(value.toDouble(), 2, locale);
        // The currency symbol goes as well: R$ 1.234,50 becomes 1234,50.
        case DisplayKind::Currency:
            return FormatPlain(value.toDouble(), CurrencyDecimals(locale), locale);
        // The remaining kinds have no thousands separator in the grid either, so the grid's text
        // serves as it is.
        default:
            return DisplayText(column.kind, value, locale);
    }
}

// Works on its own copy; each character is replaced by one space, so CR LF leaves two.
QString OneCell(QString text) {
    for (QChar &c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    return text;
}

// Any of the separators a spreadsheet may split on, whichever this file uses.
bool NeedsQuotes(const QString &text) {
    for (QChar c : text)
        if (c == u',' || c == u';' || c == u'\t' || c == u'"' || c == u'\n' || c == u'\r') return true;
    return false;
}

QString CsvField(const QString &text) {
    if (!NeedsQuotes(text)) return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added, or those would be doubled too: a"b
    // becomes "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The clock's reading as the sale holds it, in the one form a spreadsheet's
// first import reads as a date-time; no time zone moves it.
QString IsoText(const std::optional<TDateTime> &moment) {
    // An absent moment still takes its field, so the later columns do not shift.
    if (!moment) return QString();
    return DateOf(*moment).toString(QStringLiteral("yyyy-MM-dd")) + u'T' +
           TimeOf(*moment).toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

QString CsvLine(const QStringList &fields, QChar separator) {
    QStringList quoted;
    for (const QString &field : fields) quoted << CsvField(field);
    return quoted.join(separator) + QStringLiteral("\r\n");
}

QStringList GapGridTitles() {
    QStringList titles;
    for (const GridColumn &column : GapGridColumns()) titles << QString::fromLatin1(column.title);
    return titles;
}

QStringList GapGridTexts(const TGapTable &table, int row, const QLocale &locale) {
    QStringList texts;
    for (const GridColumn &column : GapGridColumns())
        texts << DisplayText(column.kind, RawValue(table, row, column.field), locale);
    return texts;
}

QString GapRowsAsTabText(const TGapTable &table, const QList<int> &rows, const QLocale &locale) {
    // The kind last, as in the CSV: a pasted sheet tells a discontinuity's
    // jump from a lost fueling without the grid's colour.
    QString text = (GapGridTitles() << QStringLiteral("Situação")).join(u'\t') + u'\n';
    // The rows are taken as given: a repeated index gives a repeated line, an empty list the title
    // line alone.
    for (int row : rows) {
        QStringList cells;
        for (const QString &value : GapGridTexts(table, row, locale)) cells << OneCell(value);
        cells << GapKindText(table.Row(row).kind);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

QChar CsvSeparator(const QLocale &locale) {
    return locale.decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

QByteArray GapTableAsCsv(const TGapTable &table, const QLocale &locale) {
    const QChar separator = CsvSeparator(locale);
    // These two fields are not grid columns, so their titles come from the table's own header.
    const QString anterior = table.headerData(TGapTable::idVendaAnterior, Qt::Horizontal).toString();
    const QString posterior = table.headerData(TGapTable::idVendaPosterior, Qt::Horizontal).toString();

    QString text = CsvLine(GapGridTitles() << anterior << posterior << QStringLiteral("Início")
                                           << QStringLiteral("Fim") << QStringLiteral("Situação"),
                           separator);
    for (int row = 0; row < table.rowCount(); ++row) {
        // The order below must match the title line: the grid's columns, the two ids, the two
        // moments, the kind.
        QStringList fields;
        for (const GridColumn &column : GapGridColumns())
            fields << PlainText(column, RawValue(table, row, column.field), locale);
        for (int id : {TGapTable::idVendaAnterior, TGapTable::idVendaPosterior}) {
            const QVariant value = RawValue(table, row, id);
            fields << (value.isNull() ? QString() : QString::number(value.toLongLong()));
        }
        const Gap &gap = table.Row(row);
        fields << IsoText(gap.earlierWhen) << IsoText(gap.laterWhen) << GapKindText(gap.kind);
        text += CsvLine(fields, separator);
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString DefaultExportFileName(const QDate &start, const QDate &end, const QString &extension) {
    const QString iso = QStringLiteral("yyyy-MM-dd");
    // One arg() call with three values fills all the places at once, so a % inside the extension
    // is not taken for a place.
    return QStringLiteral("quebras_%1_%2.%3").arg(start.toString(iso), end.toString(iso), extension);
}
