#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

#include "exports/report_page_flow.h"

#include "audit/audit_period.h"
#include "audit/nozzle_products.h"

class QIODevice;
class TGapTable;

// Where a gap list comes from, for the report's heading.
struct GapReportHeading {
    QString database;
    QString host;
    AuditPeriod period{0, 0};
    QDateTime madeAt;
    int port = 0;     // shown after the host when above 0
    QString station;  // the station's own name (the batch program's list), if any
    // Each nozzle's product, when it was read: the report then sums by product too.
    std::optional<NozzleProducts> products;
};

// The report as a PDF document (A4, portrait, black on white), drawn page by
// page straight to the device: on every page the title, the station's name
// when it has one, the database and its host:port, the period, the nozzle
// and "página N de M"; the lost fuelings with the grid's columns and texts;
// the discontinuities in a section of their own, each with its reason; the
// sums per nozzle and overall, and per product when the products are known,
// of lost fuelings only (rows without a price apart, discontinuities
// counted apart). An empty
// table gives a report that says there are no gaps. `progress` hears of
// every finished page and may stop the report: the result is then false and
// the device holds an unfinished document, to be thrown away.
bool WriteGapReportPdf(QIODevice &device, const TGapTable &table, const GapReportHeading &heading,
                       const QLocale &locale, const ReportProgress &progress = {});

// The same report in memory.
QByteArray GapReportPdf(const TGapTable &table, const GapReportHeading &heading, const QLocale &locale);
