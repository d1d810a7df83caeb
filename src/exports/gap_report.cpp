/*
 * Writes the gap table as a PDF by laying the same contents out twice. ColumnWidths first measures
 * the texts; then a ReportPageFlow without a painter counts the pages, and a second one draws
 * them, already knowing the total that the page numbers show. GapReportContents takes the sums
 * once, when it is built, but reads the rows again in each pass, so the table must not change
 * while the report is written. Both passes get the same columns and page heading, which keeps the
 * count true to what is drawn.
 */
#include "exports/gap_report.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "audit/gap_sums.h"
#include "audit/gap_table.h"
#include "exports/display_format.h"
#include "exports/gap_export.h"
#include "exports/grid_columns.h"
#include "exports/visible_text.h"

namespace {

const QString kTitle = QStringLiteral("Quebras de encerrante");
const QString kProductTitle = QStringLiteral("Produto");
// Device units per inch: a tenth of a point, fine enough for the rules.
constexpr int kResolution = 720;

// "host:porta", the address in brackets where it holds colons (IPv6).
QString HostAndPort(const QString &host, int port) {
    // A port of 0 or less counts as unknown and leaves the host alone; ::1 with port 3306 becomes
    // [::1]:3306.
    if (port <= 0) return host;
    const QString address = host.contains(u':') ? u'[' + host + u']' : host;
    return address + u':' + QString::number(port);
}

ReportPageHeading PageHeading(const GapReportHeading &heading, const QLocale &locale) {
    // Nozzle() is asked only when the period is for a single nozzle.
    const QString nozzle = !heading.period.EveryNozzle() ? QString::number(heading.period.Nozzle())
                                                         : QStringLiteral("todos os bicos");
    ReportPageHeading page{kTitle, {}};
    if (!heading.station.isEmpty())
        page.lines.push_back({QStringLiteral("Posto:"), VisibleText(heading.station)});
    // Both values go in with one arg() call, so a database name that holds %2 is not itself filled
    // in.
    page.lines.push_back(
        {QStringLiteral("Banco de dados:"),
         QStringLiteral("%1 em %2")
             .arg(VisibleText(heading.database), VisibleText(HostAndPort(heading.host, heading.port)))});
    page.lines.push_back(
        {QStringLiteral("Período:"),
         QStringLiteral("%1 a %2").arg(locale.toString(heading.period.FirstDay(), QLocale::ShortFormat),
                                       locale.toString(heading.period.LastDay(), QLocale::ShortFormat))});
    page.lines.push_back({QStringLiteral("Bico:"), nozzle});
    page.lines.push_back(
        {QStringLiteral("Gerado em:"), locale.toString(heading.madeAt, QLocale::ShortFormat)});
    return page;
}

// Columns as wide as their widest text; where they do not fit the page
// together they shrink alike, and a text too long for its cell is cut with
// an ellipsis.
class ColumnWidths {
public:
    // Starts each column at the width of its title in bold. The flow is kept by reference and must
    // outlive this object; numbers needs an entry for each title, since at() throws past its end.
    ColumnWidths(const ReportPageFlow &flow, const QStringList &titles, const std::vector<bool> &numbers)
        : flow_(flow) {
        for (qsizetype i = 0; i < titles.size(); ++i)
            columns_.push_back({titles.at(i), flow.CellAdvance(titles.at(i), true),
                                numbers.at(static_cast<std::size_t>(i))});
    }

    // Only ever grows a column. A list shorter than the columns widens just the first ones, and
    // texts beyond the last column are ignored.
    void Widen(const QStringList &texts, bool bold = false) {
        for (qsizetype i = 0; i < texts.size() && i < static_cast<qsizetype>(columns_.size()); ++i) {
            double &width = columns_[static_cast<std::size_t>(i)].width;
            width = std::max(width, flow_.CellAdvance(texts.at(i), bold));
        }
    }

    std::vector<ReportColumn> Columns() const {
        // Works on a copy, so that a second call does not add the padding to the stored widths
        // again.
        std::vector<ReportColumn> columns = columns_;
        double total = 0;
        // The inner += runs first: the column gets its padding on both sides, then the padded
        // width joins the total.
        for (ReportColumn &column : columns) total += column.width += 2 * flow_.CellPadding();
        // Never above 1, so a narrow table is not stretched: a total of 1000 on a content width of
        // 800 gives 0.8, and every column keeps its share.
        const double scale = std::min(1.0, flow_.ContentWidth() / total);
        for (ReportColumn &column : columns) column.width *= scale;
        return columns;
    }

private:
    const ReportPageFlow &flow_;
    std::vector<ReportColumn> columns_;
};

std::vector<ReportColumn> GapColumns(const ReportPageFlow &flow, const TGapTable &table,
                                     const QLocale &locale) {
    std::vector<bool> numbers;
    for (const GridColumn &column : GapGridColumns()) numbers.push_back(column.kind != DisplayKind::Text);
    ColumnWidths widths(flow, GapGridTitles(), numbers);
    // Measures all rows, of both kinds of gap, so the two sections share one set of columns.
    for (int row = 0; row < table.rowCount(); ++row) widths.Widen(GapGridTexts(table, row, locale));
    return widths.Columns();
}

// The seven texts follow the order of the titles in SumColumns(); a change here needs the same
// change there.
QStringList SumTexts(const QString &label, const GapSum &sum, const QLocale &locale) {
    return {label,
            QString::number(sum.lostFuelings),
            FormatGrouped(sum.litres.ToDouble(), 2, locale),
            FormatCurrencyAmount(sum.total.ToDouble(), locale),
            QString::number(sum.gapsWithoutPrice),
            FormatGrouped(sum.litresWithoutPrice.ToDouble(), 2, locale),
            QString::number(sum.discontinuities)};
}

// What the report holds, in order. Drawn twice: once to count the pages,
// once to draw them.
class GapReportContents {
public:
    // The table and the locale are held by reference and must outlive this object; the products
    // are used here only, to build their sums.
    GapReportContents(const TGapTable &table, const QLocale &locale,
                      const std::optional<NozzleProducts> &products)
        : table_(table), locale_(locale), sums_(SumGaps(table)) {
        if (products) products_ = SumGapsByProduct(table, *products);
    }

    void Lay(ReportPageFlow &flow, const std::vector<ReportColumn> &gapColumns,
             const std::vector<ReportColumn> &sumColumns) const {
        if (table_.rowCount() == 0) {
            flow.Paragraph(QStringLiteral("Nenhuma quebra na lista."), true);
            return;
        }
        flow.SectionTitle(QStringLiteral("Abastecimentos perdidos (%1)").arg(sums_.overall.lostFuelings));
        // A list that holds only discontinuities keeps this section, with a sentence in place of
        // the table.
        if (sums_.overall.lostFuelings == 0)
            flow.Paragraph(QStringLiteral("Nenhum abastecimento perdido na lista."));
        else
            GapRows(flow, gapColumns, GapKind::LostFueling);

        if (sums_.overall.discontinuities > 0) {
            flow.SectionTitle(QStringLiteral("Descontinuidades (%1)").arg(sums_.overall.discontinuities));
            flow.Paragraph(QStringLiteral(
                "Saltos do encerrante que nenhum bico entrega (troca de placa, virada do encerrante, leitura "
                "errada): não são vendas, nunca são gravados como abastecimento e não entram nas somas."));
            GapRows(flow, gapColumns, GapKind::Discontinuity);
        }

        flow.SectionTitle(QStringLiteral("Somas por bico"));
        flow.BeginTable(sumColumns);
        for (const NozzleSum &nozzle : sums_.nozzles)
            flow.TableRow(SumTexts(QString::number(nozzle.bico), nozzle.sum, locale_));
        flow.TableRow(SumTexts(QStringLiteral("Todos"), sums_.overall, locale_), true);
        flow.EndTable();
        flow.Paragraph(QStringLiteral(
            "Somente os abastecimentos perdidos entram nas somas; as descontinuidades são apenas contadas. "
            "Litros: EncerranteFinal menos EncerranteInicial. Total: a soma dos totais das quebras. Quebras "
            "sem preço (Val. Un vazio) não entram no Total; seus litros também aparecem em \"Litros sem "
            "preço\"."));

        if (!products_) return;
        flow.SectionTitle(QStringLiteral("Somas por produto"));
        // Same widths as the nozzle table, only the first title changes; SumColumns() has already
        // made room for the product texts.
        std::vector<ReportColumn> columns = sumColumns;
        columns.front().title = kProductTitle;
        flow.BeginTable(columns);
        for (const ProductSum &product : *products_)
            flow.TableRow(SumTexts(ProductText(product), product.sum, locale_));
        // This row repeats the overall sums; it does not add up the product rows.
        flow.TableRow(SumTexts(QStringLiteral("Todos"), sums_.overall, locale_), true);
        flow.EndTable();
        flow.Paragraph(
            QStringLiteral("O produto de cada quebra é o do tanque do seu bico, como no preço (Val. Un)."));
    }

    std::vector<ReportColumn> SumColumns(const ReportPageFlow &flow) const {
        ColumnWidths widths(flow,
                            {QStringLiteral("Bico"), QStringLiteral("Abast. perdidos"),
                             QStringLiteral("Litros"), QStringLiteral("Total"), QStringLiteral("Sem preço"),
                             QStringLiteral("Litros sem preço"), QStringLiteral("Descontinuidades")},
                            {false, true, true, true, true, true, true});
        for (const NozzleSum &nozzle : sums_.nozzles)
            widths.Widen(SumTexts(QString::number(nozzle.bico), nozzle.sum, locale_));
        // The totals row is drawn in bold, so it is measured in bold.
        widths.Widen(SumTexts(QStringLiteral("Todos"), sums_.overall, locale_), true);
        // The products' table shares the columns, under its own first title.
        if (products_) {
            widths.Widen({kProductTitle}, true);
            for (const ProductSum &product : *products_)
                widths.Widen(SumTexts(ProductText(product), product.sum, locale_));
        }
        return widths.Columns();
    }

private:
    static QString ProductText(const ProductSum &product) {
        return product.idProduto ? QStringLiteral("Produto %1").arg(*product.idProduto)
                                 : QStringLiteral("Sem produto");
    }

    void GapRows(ReportPageFlow &flow, const std::vector<ReportColumn> &columns, GapKind kind) const {
        flow.BeginTable(columns);
        // Leaves the loop once the flow reports a stop; EndTable() still closes the table begun
        // above.
        for (int row = 0; row < table_.rowCount() && !flow.Stopped(); ++row) {
            if (table_.Row(row).kind != kind) continue;
            const QString reason = kind == GapKind::Discontinuity
                                       ? QStringLiteral("Motivo: ") + table_.Row(row).kindReason
                                       : QString();
            // The counting pass hands over no cell texts, which saves formatting each row twice;
            // the reason goes in both times. The page count must therefore not depend on what the
            // cells hold.
            flow.TableRow(flow.Counting() ? QStringList() : GapGridTexts(table_, row, locale_), false,
                          reason);
        }
        flow.EndTable();
    }

    const TGapTable &table_;
    const QLocale &locale_;
    GapSums sums_;
    std::optional<std::vector<ProductSum>> products_;
};

}  // namespace

bool WriteGapReportPdf(QIODevice &device, const TGapTable &table, const GapReportHeading &heading,
                       const QLocale &locale, const ReportProgress &progress) {
    QPdfWriter writer(&device);
    writer.setTitle(kTitle);
    writer.setCreator(QStringLiteral("quebra-encerrante"));
    writer.setResolution(kResolution);
    // The flow keeps its own margins.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));

    const GapReportContents contents(table, locale, heading.products);
    const ReportPageHeading pageHeading = PageHeading(heading, locale);
    // The counter is built on the writer, so the resolution and the page layout must be set before
    // it.
    ReportPageFlow counter(writer, nullptr, pageHeading);
    const std::vector<ReportColumn> gapColumns = GapColumns(counter, table, locale);
    const std::vector<ReportColumn> sumColumns = contents.SumColumns(counter);
    contents.Lay(counter, gapColumns, sumColumns);
    const int pages = counter.Finish();

    // The painter opens the document on the writer, so it is created only after the counting pass.
    QPainter painter(&writer);
    ReportPageFlow flow(writer, &painter, pageHeading, pages, progress);
    contents.Lay(flow, gapColumns, sumColumns);
    const bool finished = flow.Finish() > 0;
    // Ending the painter completes the document on the device, so it has to follow the flow's last
    // drawing.
    painter.end();
    return finished;
}

QByteArray GapReportPdf(const TGapTable &table, const GapReportHeading &heading, const QLocale &locale) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    // The buffer writes straight into pdf, which is complete once this call returns. No progress
    // callback is given, so nothing asks the report to stop early.
    WriteGapReportPdf(buffer, table, heading, locale);
    return pdf;
}
