#pragma once

#include <QString>

#include "calc/currency.h"
#include "db/date_time.h"
#include "db/param.h"

// The texts parameters write into a statement.

// General decimal notation: at most 15 significant digits, '.' as the
// separator, no trailing zeros, no point for a whole amount (12.34, 5, 0.05).
QString CurrencyLiteral(Currency value);
QString DateLiteral(TDateTime value);  // '2018-09-14'
QString TimeLiteral(TDateTime value);  // '14:05:33', milliseconds dropped

// The text of every kind but String, whose text needs the session's
// escaping (the query writes it); NULL for a parameter without a value.
QString ParamLiteral(const TZParam &param);
