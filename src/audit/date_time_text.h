#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

#include "db/date_time.h"

// The locale's short date format, always with a four-digit year: a
// two-digit year ("M/d/yy") loses the century (12/30/99 for day zero).
QString ShortDateFormat(const QLocale &locale);

// A date-time as text under a locale: the short date, then a space and the
// long time without its time-zone part, unless it is exactly midnight.
// The formats are looked up once.
class DateTimeTextFormat {
public:
    explicit DateTimeTextFormat(const QLocale &locale = QLocale::system());
    QString Text(TDateTime value) const;

private:
    QLocale locale_;
    QString date_;
    QString time_;
};

QString DateTimeText(TDateTime value, const QLocale &locale = QLocale::system());
