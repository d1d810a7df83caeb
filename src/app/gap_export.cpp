/*
 * Turns gap table rows into text along two paths that share the grid's column list. The clipboard
 * path takes each value as the grid displays it, thousands separators included, and flattens tabs
 * and line breaks. The CSV path drops the grouping, quotes fields where needed and appends what
 * the grid columns lack: both sale ids, the start and end times parsed back out of the Data text,
 * and the gap's kind. No state is kept between calls; the locale passed in decides number format,
 * separator and date parsing.
 */
#include "app/gap_export.h"

#include "app/display_format.h"
#include "app/grid_columns.h"
#include "audit/date_time_text.h"
#include "audit/gap_table.h"

namespace {

QVariant RawValue(const TGapTable &table, int row, int column) {
    return table.data(table.index(row, column));
}

// A number as a file carries it: the grid's places, no thousands separator.
QString PlainText(const GridColumn &column, const QVariant &value, const QLocale &locale) {
    if (value.isNull()) return {};
    switch (column.kind) {
        // With a comma-decimal locale the grid's 1.234,50 must leave here as 1234,50. The other
        // kinds carry no grouping in DisplayText, so they go through it unchanged.
        case DisplayKind::Grouped2:
            return FormatPlain(value.toDouble(), 2, locale);
        case DisplayKind::Currency:
            return FormatPlain(value.toDouble(), CurrencyDecimals(locale), locale);
        default:
            return DisplayText(column.kind, value, locale);
    }
}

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
    // Inner quotes are doubled before the outer pair goes on; the other order would double the
    // enclosing quotes too.
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString IsoText(const std::optional<QDateTime> &moment) {
    return moment ? moment->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

}  // namespace

QString CsvLine(const QStringList &fields, QChar separator) {
    QStringList quoted;
    for (const QString &field : fields) quoted << CsvField(field);
    return quoted.join(separator) + QStringLiteral("\r\n");
}

GapSaleTimes SaleTimesOf(const TGapTable &table, int row, const DateTimeTextFormat &format) {
    // Each " - " is tried: a date format could hold one of its own.
    const QString data = RawValue(table, row, TGapTable::Data).toString();
    const QString between = QStringLiteral(" - ");
    // A split counts only when both halves parse. In "A - B - C" the first try is A with "B - C",
    // the next "A - B" with C. Times therefore come back as a pair or not at all.
    for (qsizetype at = data.indexOf(between); at >= 0; at = data.indexOf(between, at + 1)) {
        const auto start = format.Parse(data.left(at));
        const auto end = format.Parse(data.mid(at + between.size()));
        if (start && end) return {start, end};
    }
    return {};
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
    // The title line is written even when no rows are given.
    QString text = GapGridTitles().join(u'\t') + u'\n';
    for (int row : rows) {
        QStringList cells;
        for (const QString &value : GapGridTexts(table, row, locale)) cells << OneCell(value);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

QChar CsvSeparator(const QLocale &locale) {
    // With decimal commas, a ',' separator would force quotes around every number such as 12,50.
    return locale.decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

QByteArray GapTableAsCsv(const TGapTable &table, const QLocale &locale) {
    const QChar separator = CsvSeparator(locale);
    const QString anterior = table.headerData(TGapTable::idVendaAnterior, Qt::Horizontal).toString();
    const QString posterior = table.headerData(TGapTable::idVendaPosterior, Qt::Horizontal).toString();

    const DateTimeTextFormat dateTimeFormat(locale);

    // These titles must stay in the order in which the loop below appends its fields.
    QString text = CsvLine(GapGridTitles() << anterior << posterior << QStringLiteral("Início")
                                           << QStringLiteral("Fim") << QStringLiteral("Situação"),
                           separator);
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList fields;
        for (const GridColumn &column : GapGridColumns())
            fields << PlainText(column, RawValue(table, row, column.field), locale);
        for (int id : {TGapTable::idVendaAnterior, TGapTable::idVendaPosterior}) {
            const QVariant value = RawValue(table, row, id);
            // Ids are bare digits in any locale, and a null id stays empty instead of becoming 0.
            fields << (value.isNull() ? QString() : QString::number(value.toLongLong()));
        }
        const GapSaleTimes times = SaleTimesOf(table, row, dateTimeFormat);
        fields << IsoText(times.Start) << IsoText(times.End) << GapKindText(table.Row(row).Kind);
        text += CsvLine(fields, separator);
    }
    // The byte-order mark lets spreadsheets recognise UTF-8, which accented titles such as
    // "Início" need.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString DefaultExportFileName(const QDate &start, const QDate &end, const QString &extension) {
    const QString iso = QStringLiteral("yyyy-MM-dd");
    // An invalid date formats as an empty string, leaving its place in the name blank.
    return QStringLiteral("quebras_%1_%2.%3").arg(start.toString(iso), end.toString(iso), extension);
}
