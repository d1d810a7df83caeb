/*
 * Builds the report as one HTML string and, for the PDF, has QTextDocument lay that string out and
 * print it into memory. GapReportHtml joins the heading block, the gap list and the sums, all
 * formatted with the locale it is given. List cells reuse the grid's titles and texts, so the
 * report reads like the screen. Titles, labels and values are escaped where they enter the markup,
 * and the class names written there must match the selectors in kStyle.
 */
#include "app/gap_report.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

#include "app/display_format.h"
#include "app/gap_export.h"
#include "app/grid_columns.h"
#include "audit/gap_sums.h"
#include "audit/gap_table.h"

namespace {

// Serves as both the visible h1 and the PDF's title property; only the h1 is markup, so only there
// is it escaped.
const QString kTitle = QStringLiteral("Quebras de encerrante");

// Grey header cells and ruled borders stay readable on a black-and-white printer.
const char kStyle[] =
    "body { color: #000000; }"
    "h1 { font-size: 16pt; margin-bottom: 4px; }"
    "h2 { font-size: 11pt; margin-top: 14px; margin-bottom: 4px; }"
    "table.list { border-collapse: collapse; font-size: 8pt; }"
    "table.list th { background-color: #d9d9d9; border: 1px solid #000000; padding: 2px 4px;"
    " font-weight: bold; text-align: left; white-space: nowrap; }"
    "table.list td { border: 1px solid #000000; padding: 2px 4px; white-space: nowrap; }"
    "td.number { text-align: right; }"
    "tr.overall td { font-weight: bold; }"
    "table.heading td { padding: 1px 8px 1px 0px; }";

QString Escaped(const QString &text) {
    return text.toHtmlEscaped();
}

// Takes raw text and escapes it here; text escaped beforehand would print its entities literally.
// `number` picks the class that kStyle aligns to the right.
QString Cell(const QString &text, bool number) {
    return (number ? QStringLiteral("<td class=\"number\">") : QStringLiteral("<td>")) + Escaped(text) +
           QStringLiteral("</td>");
}

QString HeaderRow(const QStringList &titles) {
    // Titles go in a thead so that Qt repeats them at the top of each page when a long table is
    // printed across several.
    QString html = QStringLiteral("<thead><tr>");
    for (const QString &title : titles)
        html += QStringLiteral("<th>") + Escaped(title) + QStringLiteral("</th>");
    return html + QStringLiteral("</tr></thead>");
}

QString HeadingLine(const QString &label, const QString &value) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside a label or value
    // stays as it is; chained calls would replace it.
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(Escaped(label), Escaped(value));
}

QString Heading(const GapReportHeading &heading, const QLocale &locale) {
    const QString nozzle =
        heading.Nozzle > 0 ? QString::number(heading.Nozzle) : QStringLiteral("todos os bicos");
    return QStringLiteral("<table class=\"heading\">") +
           HeadingLine(QStringLiteral("Banco de dados:"),
                       QStringLiteral("%1 em %2").arg(heading.Database, heading.Host)) +
           HeadingLine(QStringLiteral("Período:"),
                       QStringLiteral("%1 a %2").arg(locale.toString(heading.Start, QLocale::ShortFormat),
                                                     locale.toString(heading.End, QLocale::ShortFormat))) +
           HeadingLine(QStringLiteral("Bico:"), nozzle) +
           HeadingLine(QStringLiteral("Gerado em:"), locale.toString(heading.MadeAt, QLocale::ShortFormat)) +
           QStringLiteral("</table>");
}

QString GapList(const TGapTable &table, const QLocale &locale) {
    QString html = QStringLiteral("<table class=\"list\" width=\"100%\">") + HeaderRow(GapGridTitles());
    const auto &columns = GapGridColumns();
    for (int row = 0; row < table.rowCount(); ++row) {
        const QStringList texts = GapGridTexts(table, row, locale);
        html += QStringLiteral("<tr>");
        // One index serves both the text and its column, which holds because GapGridTexts gives
        // one text per grid column in the same order. Kinds other than Text align right, Bico
        // included.
        for (qsizetype i = 0; i < texts.size(); ++i)
            html += Cell(texts.at(i), columns.at(static_cast<std::size_t>(i)).kind != DisplayKind::Text);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Cells follow the order of the titles in SumList, so a change to one needs the other. A nozzle's
// label is a number and aligns right; the overall label is a word, so it aligns left, and its row
// is bold.
QString SumRow(const QString &label, const GapSum &sum, const QLocale &locale, bool overall) {
    return (overall ? QStringLiteral("<tr class=\"overall\">") : QStringLiteral("<tr>")) +
           Cell(label, !overall) + Cell(QString::number(sum.Gaps), true) +
           Cell(FormatGrouped(sum.Litres.ToDouble(), 2, locale), true) +
           Cell(FormatCurrencyAmount(sum.Total.ToDouble(), locale), true) +
           Cell(QString::number(sum.GapsWithoutPrice), true) +
           Cell(FormatGrouped(sum.LitresWithoutPrice.ToDouble(), 2, locale), true) + QStringLiteral("</tr>");
}

QString SumList(const TGapTable &table, const QLocale &locale) {
    const GapSums sums = SumGaps(table);
    QString html =
        QStringLiteral("<table class=\"list\">") +
        HeaderRow({QStringLiteral("Bico"), QStringLiteral("Quebras"), QStringLiteral("Litros"),
                   QStringLiteral("Total"), QStringLiteral("Sem preço"), QStringLiteral("Litros sem preço")});
    for (const NozzleSum &nozzle : sums.Nozzles)
        html += SumRow(QString::number(nozzle.Bico), nozzle.Sum, locale, false);
    // The last row comes from the sums' own overall figure, not from adding up the rows printed
    // above it.
    html += SumRow(QStringLiteral("Todos"), sums.Overall, locale, true);
    return html + QStringLiteral("</table>");
}

}  // namespace

QString GapReportHtml(const TGapTable &table, const GapReportHeading &heading, const QLocale &locale) {
    QString html = QStringLiteral("<html><head><style>") + QString::fromLatin1(kStyle) +
                   QStringLiteral("</style></head><body><h1>") + Escaped(kTitle) + QStringLiteral("</h1>") +
                   Heading(heading, locale);
    // The heading is already in the string, so an empty report still tells which database, period
    // and nozzle it covers. This exit skips the list, the sums and the note, and has to close the
    // document itself.
    if (table.rowCount() == 0)
        return html + QStringLiteral("<p><b>Nenhuma quebra na lista.</b></p></body></html>");

    // arg() binds to the h2 piece alone, before the table is joined on, so a "%1" in the list's
    // text is never taken for a placeholder.
    html += QStringLiteral("<h2>Quebras (%1)</h2>").arg(table.rowCount()) + GapList(table, locale);
    html += QStringLiteral("<h2>Somas por bico</h2>") + SumList(table, locale);
    html += QStringLiteral(
        "<p>Litros: EncerranteFinal menos EncerranteInicial. Total: a soma dos totais das quebras. "
        "Quebras sem preço (Val. Un vazio) não entram no Total; seus litros também aparecem em "
        "\"Litros sem preço\".</p>");
    return html + QStringLiteral("</body></html>");
}

QByteArray GapReportPdf(const TGapTable &table, const GapReportHeading &heading, const QLocale &locale) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    // The buffer must be open before the writer starts to send its output through it into `pdf`.
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before `pdf` is returned, so nothing can still be
        // writing to the bytes by then.
        QPdfWriter writer(&buffer);
        writer.setTitle(kTitle);
        writer.setCreator(QStringLiteral("quebra-encerrante"));
        writer.setResolution(300);
        // The document keeps its own 2 cm margins and numbers the pages.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                         QPageLayout::Millimeter));

        QTextDocument document;
        QFont font(QStringLiteral("DejaVu Sans"));
        // This size reaches the text that kStyle gives none: the heading block and the closing
        // note. Titles and list tables set their own.
        font.setPointSizeF(9);
        document.setDefaultFont(font);
        document.setHtml(GapReportHtml(table, heading, locale));
        // print() adds the margins and page numbers only while the document has no page size of
        // its own; after a setPageSize() with a height it would print the pages as they stand.
        document.print(&writer);
    }
    return pdf;
}
