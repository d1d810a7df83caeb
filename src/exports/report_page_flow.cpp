/*
 * Places headings, titles, paragraphs and table rows down the page, with y_ as the next free
 * position. A block asks Reserve for its height, which may end the page and start another, then
 * draws if there is a painter, and moves y_ either way, so a counting pass and a drawing pass
 * break pages alike. EndPage asks the progress callback and may set stopped_, so callers look at
 * it again after Reserve. Finish comes last, because it closes the final page.
 */
#include "exports/report_page_flow.h"

#include <QColor>
#include <QLineF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <algorithm>

namespace {

constexpr double kMarginMm = 12.0;
// Grey titles and black rules stay readable on a black-and-white printer.
const QColor kTitleFill(0xd9, 0xd9, 0xd9);

QFont MakeFont(double points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

ReportPageFlow::ReportPageFlow(QPagedPaintDevice &device, QPainter *painter, ReportPageHeading heading,
                               int pages, ReportProgress progress)
    : device_(device),
      painter_(painter),
      heading_(std::move(heading)),
      pages_(pages),
      progress_(std::move(progress)),
      title_(MakeFont(14, true)),
      label_(MakeFont(8.5, true)),
      value_(MakeFont(8.5)),
      section_(MakeFont(10, true)),
      cell_(MakeFont(7)),
      cellBold_(MakeFont(7, true)),
      note_(MakeFont(7, false, true)),
      titleMetrics_(title_, &device),
      valueMetrics_(value_, &device),
      sectionMetrics_(section_, &device),
      cellMetrics_(cell_, &device),
      cellBoldMetrics_(cellBold_, &device),
      noteMetrics_(note_, &device),
      cellGlyphs_(cell_, device),
      cellBoldGlyphs_(cellBold_, device),
      noteGlyphs_(note_, device) {
    // An inch is 25.4 mm: at 254 dpi a millimetre is 10 units and the margin 120.
    const double dotsPerMm = device.logicalDpiY() / 25.4;
    const double margin = kMarginMm * dotsPerMm;
    left_ = margin;
    top_ = margin;
    contentWidth_ = device.width() - 2 * margin;
    padding_ = 1.2 * dotsPerMm;
    rowHeight_ = cellMetrics_.height() * 1.5;
    // The foot line ("página N de M") and a gap above it.
    bottom_ = device.height() - margin - valueMetrics_.height() - 3 * dotsPerMm;
    // Must match the steps DrawHeading takes. The last 4 mm hold its rule, drawn 2 mm above the
    // end of this block.
    headingHeight_ = titleMetrics_.height() * 1.3 +
                     valueMetrics_.height() * 1.25 * static_cast<double>(heading_.lines.size()) +
                     4 * dotsPerMm;
    if (painter_) {
        // Set once and not changed again here, so texts and rules share this pen.
        QPen rule(Qt::black);
        rule.setWidthF(0.4 / 72.0 * device.logicalDpiY());  // 0.4 pt
        painter_->setPen(rule);
    }
}

double ReportPageFlow::CellAdvance(const QString &text, bool bold) const {
    return (bold ? cellBoldGlyphs_ : cellGlyphs_).Advance(text);
}

// Fills lines greedily: if "aa bb" fits and "aa bb cc" does not, the lines are "aa bb" and "cc".
// Runs of blanks shrink to one, a word wider than the line gets a line to itself unbroken, and an
// empty text gives one empty line.
QStringList ReportPageFlow::Wrapped(const QString &text, ReportGlyphs &glyphs, double width) const {
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && glyphs.Advance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

// Needs a painter; callers check for one first. The y given is the baseline, not the top of the
// text.
void ReportPageFlow::Text(const QFont &font, double x, double baseline, const QString &text) {
    painter_->setFont(font);
    painter_->drawText(QPointF(x, baseline), text);
}

void ReportPageFlow::StartPage() {
    // The painter already stands on the first page, so a new one is asked for from the second on.
    if (painter_ && page_ > 0) device_.newPage();
    ++page_;
    y_ = top_ + headingHeight_;
    if (painter_) DrawHeading();
}

void ReportPageFlow::EndPage() {
    if (page_ == 0) return;
    if (painter_) {
        const QString foot = QStringLiteral("página %1 de %2").arg(page_).arg(pages_);
        // top_ equals the margin, so the foot is right-aligned just above the bottom margin, in
        // the room that bottom_ keeps free.
        Text(value_, left_ + contentWidth_ - valueMetrics_.horizontalAdvance(foot),
             device_.height() - top_ - valueMetrics_.descent(), foot);
    }
    // Asked after the foot is drawn, so a stop leaves this page complete and prevents the next.
    if (progress_ && !progress_(page_, pages_)) stopped_ = true;
}

void ReportPageFlow::DrawHeading() {
    double y = top_;
    Text(title_, left_, y + titleMetrics_.ascent(), heading_.title);
    y += titleMetrics_.height() * 1.3;
    const QFontMetricsF labelMetrics(label_, &device_);
    for (const auto &[label, value] : heading_.lines) {
        const double baseline = y + valueMetrics_.ascent();
        Text(label_, left_, baseline, label);
        Text(value_, left_ + labelMetrics.horizontalAdvance(label + u' '), baseline, value);
        y += valueMetrics_.height() * 1.25;
    }
    const double rule = top_ + headingHeight_ - 2 * device_.logicalDpiY() / 25.4;
    painter_->drawLine(QLineF(left_, rule, left_ + contentWidth_, rule));
}

// Room for `height` on this page, or a new page; a table that goes on there
// gets its titles again first.
void ReportPageFlow::Reserve(double height, bool keepTableTitles) {
    if (page_ == 0) {
        StartPage();
        return;
    }
    // A block that ends exactly at bottom_ still fits. Blocks are moved whole, not split.
    if (y_ + height <= bottom_) return;
    EndPage();
    if (stopped_) return;
    StartPage();
    if (inTable_ && keepTableTitles) DrawTableTitles();
}

void ReportPageFlow::SectionTitle(const QString &title) {
    if (stopped_) return;
    const double height = sectionMetrics_.height() * 1.6;
    // Never a title alone at the foot of a page: its table's titles and a
    // first row come with it.
    Reserve(height + 2 * rowHeight_, false);
    if (stopped_) return;
    // Of the 1.6 text heights, 0.4 stay free above the title and 0.2 below it.
    if (painter_)
        Text(section_, left_, y_ + height - sectionMetrics_.descent() - sectionMetrics_.height() * 0.2,
             title);
    y_ += height;
    // Kept for the "(continuação)" line when the table runs over the page.
    sectionTitle_ = title;
}

void ReportPageFlow::Paragraph(const QString &text, bool bold) {
    const QFontMetricsF &metrics = bold ? cellBoldMetrics_ : cellMetrics_;
    for (const QString &line : Wrapped(text, bold ? cellBoldGlyphs_ : cellGlyphs_, contentWidth_)) {
        if (stopped_) return;
        // Reserved line by line, so a long paragraph may break across pages.
        Reserve(rowHeight_, false);
        if (stopped_) return;
        if (painter_)
            Text(bold ? cellBold_ : cell_, left_, y_ + (rowHeight_ - metrics.height()) / 2 + metrics.ascent(),
                 line);
        y_ += rowHeight_;
    }
}

void ReportPageFlow::BeginTable(std::vector<ReportColumn> columns) {
    if (stopped_) return;
    columns_ = std::move(columns);
    // Room for the column titles and one row, so that titles do not end a page alone.
    Reserve(2 * rowHeight_, false);
    if (stopped_) return;
    inTable_ = true;
    if (painter_) {
        const double width = [this] {
            double sum = 0;
            for (const ReportColumn &column : columns_) sum += column.width;
            return sum;
        }();
        // The fill goes down first, as the titles and rules are drawn over it.
        painter_->fillRect(QRectF(left_, y_, width, rowHeight_), kTitleFill);
        QStringList titles;
        for (const ReportColumn &column : columns_) titles << column.title;
        DrawCells(titles, true, y_);
    }
    y_ += rowHeight_;
}

void ReportPageFlow::DrawTableTitles() {
    const double height = sectionMetrics_.height() * 1.6;
    if (!sectionTitle_.isEmpty()) {
        // y_ moves by the title's height without a painter too, or the counting pass would fit
        // more rows on a page than the drawing pass.
        if (painter_)
            Text(section_, left_, y_ + height - sectionMetrics_.descent() - sectionMetrics_.height() * 0.2,
                 sectionTitle_ + QStringLiteral(" (continuação)"));
        y_ += height;
    }
    inTable_ = false;
    // The parameter is taken by value: the columns move out of columns_ and BeginTable moves them
    // back in.
    BeginTable(std::move(columns_));
}

// One row of cells at `top` with its rules: a line under it and one at each
// column's edge, so that every row, the last on a page too, is closed.
void ReportPageFlow::DrawCells(const QStringList &cells, bool bold, double top) {
    const QFontMetricsF &metrics = bold ? cellBoldMetrics_ : cellMetrics_;
    ReportGlyphs &glyphs = bold ? cellBoldGlyphs_ : cellGlyphs_;
    const double baseline = top + (rowHeight_ - metrics.height()) / 2 + metrics.ascent();
    double x = left_;
    // One slot is for the left edge and one for the bottom rule, which leaves 14 for column edges:
    // seven columns use nine slots. The limit of 15 in the loop keeps the last slot free.
    QLineF rules[16];
    int ruleCount = 0;
    rules[ruleCount++] = QLineF(x, top, x, top + rowHeight_);
    // Cells beyond the last column are left out; with fewer cells the row's bottom rule ends at
    // the last one given.
    for (qsizetype i = 0; i < cells.size() && i < static_cast<qsizetype>(columns_.size()); ++i) {
        const ReportColumn &column = columns_[static_cast<std::size_t>(i)];
        const double room = column.width - 2 * padding_;
        QString text = cells.at(i);
        double advance = glyphs.Advance(text);
        if (advance > room) {
            text = metrics.elidedText(text, Qt::ElideRight, room);
            // Measured again because a right-aligned value is placed by the width of its shortened
            // text.
            advance = glyphs.Advance(text);
        }
        const QPointF at(column.number ? x + column.width - padding_ - advance : x + padding_, baseline);
        // The row's texts go out as one run of glyphs.
        if (!glyphs.Gather(text, at)) Text(bold ? cellBold_ : cell_, at.x(), at.y(), text);
        x += column.width;
        if (ruleCount < 15) rules[ruleCount++] = QLineF(x, top, x, top + rowHeight_);
    }
    glyphs.DrawGathered(*painter_);
    rules[ruleCount++] = QLineF(left_, top + rowHeight_, x, top + rowHeight_);
    // A bold row (the column titles, an overall line) is ruled above too.
    if (bold) painter_->drawLine(QLineF(left_, top, x, top));
    painter_->drawLines(rules, ruleCount);
}

void ReportPageFlow::TableRow(const QStringList &cells, bool bold, const QString &note) {
    if (stopped_) return;
    double width = 0;
    for (const ReportColumn &column : columns_) width += column.width;
    // Wrapped in the counting pass too, since the note's lines change the height: two of them make
    // the row three rows high. Row and note are reserved together and so stay on one page.
    const QStringList noteLines =
        note.isEmpty() ? QStringList() : Wrapped(note, noteGlyphs_, width - 2 * padding_);
    const double height = rowHeight_ * static_cast<double>(1 + noteLines.size());
    Reserve(height, true);
    if (stopped_) return;
    if (painter_) {
        DrawCells(cells, bold, y_);
        if (!noteLines.isEmpty()) {
            painter_->setFont(note_);
            double top = y_ + rowHeight_;
            for (const QString &line : noteLines) {
                painter_->drawText(QPointF(left_ + padding_, top + (rowHeight_ - noteMetrics_.height()) / 2 +
                                                                 noteMetrics_.ascent()),
                                   line);
                top += rowHeight_;
            }
            // The note's left, right and bottom rules; the row's own bottom rule closes it above.
            const QLineF rules[] = {QLineF(left_, y_ + rowHeight_, left_, top),
                                    QLineF(left_ + width, y_ + rowHeight_, left_ + width, top),
                                    QLineF(left_, top, left_ + width, top)};
            painter_->drawLines(rules, 3);
        }
    }
    y_ += height;
}

void ReportPageFlow::EndTable() {
    inTable_ = false;
    y_ += rowHeight_ * 0.5;
}

int ReportPageFlow::Finish() {
    if (!stopped_) {
        // A report without content still gets one page with its heading and foot.
        if (page_ == 0) StartPage();
        EndPage();
    }
    return stopped_ ? 0 : page_;
}
