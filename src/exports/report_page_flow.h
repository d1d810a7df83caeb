#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "exports/report_glyphs.h"

class QPagedPaintDevice;
class QPainter;

// A column of a printed table: its title, its width in device units, and
// whether its values are numbers (right-aligned) or text (left-aligned).
struct ReportColumn {
    QString title;
    double width = 0;
    bool number = false;
};

// What stands at the top of every page: the title, then "label value" lines.
struct ReportPageHeading {
    QString title;
    std::vector<std::pair<QString, QString>> lines;
};

// Called when a page is finished, with its number and the number of pages;
// false stops the report.
using ReportProgress = std::function<bool(int page, int pages)>;

// Lays fixed-height lines and table rows out on A4 pages, black on white:
// every page carries the heading at its top and "página N de M" at its foot;
// a table that runs over a page is closed by its bottom rule and goes on
// under its title and column titles on the next page. Without a painter it
// only counts the pages; with one it draws them, so that the drawing pass
// knows M from a counting pass over the same calls. Nothing is kept per
// page or per row.
class ReportPageFlow {
public:
    // The page layout (A4, portrait, no device margins) is set on the device
    // beforehand; `pages` is the count of the counting pass (0 there).
    ReportPageFlow(QPagedPaintDevice &device, QPainter *painter, ReportPageHeading heading, int pages = 0,
                   ReportProgress progress = {});

    // Whether this flow only counts the pages: its rows' texts are not read.
    bool Counting() const { return painter_ == nullptr; }

    // Measures in device units: a table text's width, the page's.
    double CellAdvance(const QString &text, bool bold = false) const;
    double ContentWidth() const { return contentWidth_; }
    double CellPadding() const { return padding_; }

    void SectionTitle(const QString &title);
    // A paragraph in the cell font, broken into lines at blanks.
    void Paragraph(const QString &text, bool bold = false);

    // A table under the last section title; its rows follow. A row with a
    // note carries it below its cells, across the table, in italics.
    void BeginTable(std::vector<ReportColumn> columns);
    void TableRow(const QStringList &cells, bool bold = false, const QString &note = {});
    void EndTable();

    // Ends the last page. The number of pages; 0 when the progress stopped
    // the report (after that every call draws nothing).
    int Finish();
    bool Stopped() const { return stopped_; }

private:
    double LineHeight() const { return rowHeight_; }
    QStringList Wrapped(const QString &text, ReportGlyphs &glyphs, double width) const;
    void Reserve(double height, bool keepTableTitles);
    void StartPage();
    void EndPage();
    void DrawHeading();
    void DrawTableTitles();
    void DrawCells(const QStringList &cells, bool bold, double top);
    void Text(const QFont &font, double x, double baseline, const QString &text);

    QPagedPaintDevice &device_;
    QPainter *painter_;
    ReportPageHeading heading_;
    int pages_;
    ReportProgress progress_;

    QFont title_, label_, value_, section_, cell_, cellBold_, note_;
    QFontMetricsF titleMetrics_, valueMetrics_, sectionMetrics_, cellMetrics_, cellBoldMetrics_, noteMetrics_;
    mutable ReportGlyphs cellGlyphs_, cellBoldGlyphs_, noteGlyphs_;
    double left_ = 0, top_ = 0, contentWidth_ = 0, bottom_ = 0;
    double padding_ = 0, rowHeight_ = 0, headingHeight_ = 0;

    int page_ = 0;  // 1-based; 0 before the first page
    double y_ = 0;
    bool stopped_ = false;
    QString sectionTitle_;
    std::vector<ReportColumn> columns_;
    bool inTable_ = false;
};
