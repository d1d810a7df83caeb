#include "audit/sql_date_literal.h"

#include <cmath>

QString dataMySQL(TDateTime Date, TDateTime /*Time*/) {
    // The integral part, truncated: a value a hair before midnight is still that day.
    const QDate date = DateOf(std::trunc(Date));
    QString text = QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}
