#include "app/gap_export.h"

#include <QDir>
#include <QSaveFile>

#include "app/display_format.h"
#include "app/grid_columns.h"
#include "audit/gap_table.h"
#include "calc/exception.h"

namespace {

QVariant RawValue(const TGapTable &table, int row, int column) {
    return table.data(table.index(row, column));
}

// A number as a file carries it: the grid's places, no thousands separator.
QString PlainText(const GridColumn &column, const QVariant &value, const QLocale &locale) {
    if (value.isNull()) return {};
    switch (column.kind) {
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

QString CsvField(const QString &text, QChar separator) {
    const bool quote =
        text.contains(separator) || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
    if (!quote) return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString CsvLine(const QStringList &fields, QChar separator) {
    QStringList quoted;
    for (const QString &field : fields) quoted << CsvField(field, separator);
    return quoted.join(separator) + QStringLiteral("\r\n");
}

}  // namespace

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
    QString text = GapGridTitles().join(u'\t') + u'\n';
    for (int row : rows) {
        QStringList cells;
        for (const QString &value : GapGridTexts(table, row, locale)) cells << OneCell(value);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

QChar CsvSeparator(const QLocale &locale) {
    return locale.decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

QByteArray GapTableAsCsv(const TGapTable &table, const QLocale &locale) {
    const QChar separator = CsvSeparator(locale);
    const QString anterior = table.headerData(TGapTable::idVendaAnterior, Qt::Horizontal).toString();
    const QString posterior = table.headerData(TGapTable::idVendaPosterior, Qt::Horizontal).toString();

    QString text = CsvLine(GapGridTitles() << anterior << posterior, separator);
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList fields;
        for (const GridColumn &column : GapGridColumns())
            fields << PlainText(column, RawValue(table, row, column.field), locale);
        for (int id : {TGapTable::idVendaAnterior, TGapTable::idVendaPosterior}) {
            const QVariant value = RawValue(table, row, id);
            fields << (value.isNull() ? QString() : QString::number(value.toLongLong()));
        }
        text += CsvLine(fields, separator);
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString DefaultExportFileName(const QDate &start, const QDate &end, const QString &extension) {
    const QString iso = QStringLiteral("yyyy-MM-dd");
    return QStringLiteral("quebras_%1_%2.%3").arg(start.toString(iso), end.toString(iso), extension);
}

void SaveFileAtomically(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    // Unbuffered, a short write shows here: buffered, Qt took the first
    // part for the whole at commit (a file cut at the file-size limit). A
    // short write is tried again for the rest, so that the failing one
    // brings the system's reason.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 now = file.write(bytes.constData() + done, bytes.size() - done);
        written = now > 0;
        done += now;
    }
    // commit() renames the temporary file; without it the file is dropped.
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), reason)
                            .toStdString());
    }
}
