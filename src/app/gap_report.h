#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

class TGapTable;

// Where a gap list comes from, for the report's heading.
struct GapReportHeading {
    QString Database;
    QString Host;
    QDate Start;
    QDate End;
    int Nozzle = 0;  // 0 or less: every nozzle
    QDateTime MadeAt;
};

// The report as rich text: the title, the heading, the gaps with the grid's
// columns and texts, and the sums per nozzle and overall (rows without a
// price apart). An empty table gives a report that says there are no gaps.
QString GapReportHtml(const TGapTable &table, const GapReportHeading &heading, const QLocale &locale);

// The same report as a PDF document: A4, portrait, black on white.
QByteArray GapReportPdf(const TGapTable &table, const GapReportHeading &heading, const QLocale &locale);
