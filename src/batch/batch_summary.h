#pragma once

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <vector>

#include "batch/station_audit.h"

// resumo.csv: one row per station in the list's order, in the CSV form of the
// window's export (UTF-8 with a byte-order mark, the locale's separator and
// decimals, CR LF): Posto, Período (AAAA-MM-DD a AAAA-MM-DD), Abastecimentos
// perdidos, Litros, Total, Descontinuidades, Situação. The sums are of lost
// fuelings only, as the report's; a station that failed has no figures and
// its Situação is "Erro: " and why.
QByteArray SummaryCsv(const std::vector<StationOutcome> &outcomes, const AuditPeriod &period,
                      const QLocale &locale);

// For a scheduler: 0 every station analysed and no lost fueling, 1 every
// station analysed and some lost fueling, 2 a station failed.
int BatchExitCode(const std::vector<StationOutcome> &outcomes);

// The terminal's line of a station that was analysed (no line break); a
// station that failed is told on the error output instead.
QString ProgressLine(const StationOutcome &outcome, const QLocale &locale);
