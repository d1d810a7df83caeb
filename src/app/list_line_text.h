#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

#include "audit/empty_list_reason.h"
#include "audit/gap_sums.h"
#include "calc/currency.h"
#include "exports/gap_report.h"

// The texts that say what the list on screen is, in the grid's formats.

// "velq_posto em localhost, 01/12/2026 a 31/12/2026, todos os bicos: 2
// abastecimentos perdidos, 33,79 L, R$ 218,79; 1 descontinuidade." Sums of
// lost fuelings only; an empty list ends in why: "nenhuma quebra.",
// "nenhuma venda no período." or "o bico 13 não existe neste posto.". Rows
// the user took off the list are told after it ("1 linha tirada da lista.").
QString ListLineText(const GapReportHeading &list, const GapSum &sum, int rowsTakenOff, const QLocale &locale,
                     EmptyListReason why = EmptyListReason::NoGap);

// The empty grid's line: "Nenhuma quebra de 05/12/2026 a 31/12/2026 no bico 7."
// (or "em nenhum bico." for every nozzle); "Nenhuma venda de … no bico 7."
// for a period without sales; "O bico 13 não existe em velq_posto: confira
// o número em Bico." for a nozzle the station lacks.
QString EmptyListText(const GapReportHeading &list, const QLocale &locale,
                      EmptyListReason why = EmptyListReason::NoGap);

// An end date before the start, refused before anything is sent:
// "A data final 01/09/2025 é anterior à inicial 20/09/2025: nada foi analisado."
QString EndBeforeStartText(QDate start, QDate end, const QLocale &locale);

// After Cancelar: the list kept ("Análise cancelada; a lista continua a de
// antes.") or none yet.
QString AnalysisCancelledText(bool listKept);

// A command on the current gap, or on the selection, with no gap to work on.
QString NothingSelectedText(bool writes);

// After a write: "Venda 100001 gravada: 12,34 L, R$ 70,08."
QString SaleWrittenText(std::int64_t idVenda, Currency litres, Currency total, const QLocale &locale);

// "velq_posto em localhost": where the list was read, and a write goes.
QString DatabaseOnHostText(const QString &database, const QString &host);
