/*
 * Converts a CSV with soffice in a temporary folder, then streams the flat XML it saved into rows
 * of typed cells. ReadFlatSheet walks the rows and passes its own reader to CellText for string
 * cells, so both advance through one stream. A run that leaves no output fails the test's
 * expectations and yields an empty sheet.
 */
#include "calc_sheet.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// A cell's text: its paragraph, with Calc's elements for a tab and for runs
// of blanks turned back into characters.
QString CellText(QXmlStreamReader &xml) {
    QString text;
    // The cell's start tag is already read, hence 1. The loop ends on its end tag, where the
    // caller's walk resumes, and text at depth 1 is only layout between elements.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters() && depth > 1) text += xml.text();  // inside the paragraph
        if (xml.isEndElement()) --depth;
        if (!xml.isStartElement()) continue;
        ++depth;
        if (xml.qualifiedName() == QLatin1String("text:tab")) text += u'\t';
        // A missing count reads as 0 and becomes one blank; a count of 3 gives three.
        if (xml.qualifiedName() == QLatin1String("text:s"))
            text += QString(std::max(1, xml.attributes().value(QLatin1String("text:c")).toInt()), u' ');
    }
    return text;
}

Sheet ReadFlatSheet(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    Sheet sheet;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.qualifiedName() == QLatin1String("table:table-row")) {
            sheet.emplace_back();
        } else if (xml.qualifiedName() == QLatin1String("table:table-cell")) {
            const auto attributes = xml.attributes();
            const int repeated =
                std::max(1, attributes.value(QLatin1String("table:number-columns-repeated")).toInt());
            // An empty cell has no value type, so it equals Cell{} and can be trimmed below.
            Cell cell{attributes.value(QLatin1String("office:value-type")).toString(), {}};
            if (cell.type == QLatin1String("float"))
                cell.value = attributes.value(QLatin1String("office:value")).toString();
            else if (cell.type == QLatin1String("date"))
                cell.value = attributes.value(QLatin1String("office:date-value")).toString();
            else if (cell.type == QLatin1String("string"))
                cell.value = CellText(xml);
            // The cap keeps a filler cell repeated over thousands of columns from growing the row:
            // 16000 repeats add 64 cells, trimmed later if empty.
            for (int i = 0; i < repeated && i < 64; ++i) sheet.back().push_back(cell);
        }
    }
    // Calc writes the rest of each row, and rows after the last, as empty cells.
    for (auto &row : sheet)
        while (!row.empty() && row.back() == Cell{}) row.pop_back();
    while (!sheet.empty() && sheet.back().empty()) sheet.pop_back();
    return sheet;
}

}  // namespace

std::ostream &operator<<(std::ostream &out, const Cell &cell) {
    return out << cell.type.toStdString() << ':' << cell.value.toStdString();
}

// The file as Calc's first-run import reads it under a language (an LCID).
Sheet OpenInCalc(const QByteArray &csv, int language) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quebras.csv"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
    // Closed first so that the buffered bytes are on disk when Calc reads them.
    file.close();

    QProcess calc;
    calc.setProcessChannelMode(QProcess::MergedChannels);
    // The profile lies in the temporary folder, so the user's own Calc settings play no part and
    // it is deleted with the rest.
    calc.start(QStringLiteral("soffice"),
               {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                QStringLiteral("-env:UserInstallation=") +
                    QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                QStringLiteral("--infilter=Text - txt - csv (StarCalc):9/44/59,34,76,1,,%1,false,false")
                    .arg(language),
                QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                folder.path(), path});
    EXPECT_TRUE(calc.waitForFinished(300000)) << "soffice (libreoffice-calc-nogui) did not run";
    const QString output = folder.filePath(QStringLiteral("quebras.fods"));
    EXPECT_TRUE(QFile::exists(output)) << calc.readAll().toStdString();
    // Read here, while the folder still exists; its destructor removes the file.
    return ReadFlatSheet(output);
}
