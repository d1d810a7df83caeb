#pragma once

#include "audit/audit_period.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

#include "audit/plans/nozzle_stretch.h"
#include "db/date_time.h"

// Pieces of the statements that read around the period: `x` is the alias of
// `vendas` in each, unless said otherwise.

// The columns the chain reads of a sale (ChainSale), as the walk reads them.
QString ChainSaleColumns();
// A sale of another date than the period's (or of none), of table `alias`.
QString OtherDate(const AuditPeriod &period, QChar alias = u'x');
// x is the stretch's nozzle.
QString NozzleIs(const NozzleStretch &stretch);
// The stretches' nozzle numbers, comma-separated.
QString NozzleList(const std::vector<NozzleStretch> &stretches);
// "  AND (   (a)" then "       OR (b)" ..., one line each, closed.
QStringList AnyOf(const QStringList &conditions);
// FROM vendas x, in the table's own order where it has a primary key:
// without an index that orders a nozzle's sales by reading, a range on the
// nozzle or the date alone reads most of the table one row at a time, and
// one pass in the table's own order reads it once.
QString FromVendas(bool byPrimaryKey);
