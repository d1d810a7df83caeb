/*
 * Edits the locale's date and time patterns once, at construction, and then applies them to each
 * value. DateTimeText builds a new formatter per call, so a loop should keep one
 * DateTimeTextFormat.
 */
#include "audit/date_time_text.h"

namespace {

// A long time format without its time-zone part ("t" runs outside quotes),
// and without the blank that stood before it.
QString WithoutTimeZone(const QString &format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A doubled quote, which stands for a literal one, flips this twice and leaves the state
        // as it was.
        if (c == u'\'') quoted = !quoted;
        if (quoted || c != u't') {
            result.append(c);
            continue;
        }
        while (i + 1 < format.size() && format.at(i + 1) == u't') ++i;
        // "HH:mm:ss t" loses the blank before the zone and becomes "HH:mm:ss"; with no blank
        // before it, as in "t HH:mm:ss", the blanks after it go instead.
        if (!result.isEmpty() && result.back().isSpace()) {
            result.chop(1);
        } else {
            while (i + 1 < format.size() && format.at(i + 1).isSpace()) ++i;
        }
    }
    return result.trimmed();
}

}  // namespace

QString ShortDateFormat(const QLocale &locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Checked first, since replacing "yy" inside "yyyy" would double it to eight letters.
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

DateTimeTextFormat::DateTimeTextFormat(const QLocale &locale)
    : locale_(locale),
      date_(ShortDateFormat(locale)),
      time_(WithoutTimeZone(locale.timeFormat(QLocale::LongFormat))) {}

QString DateTimeTextFormat::Text(TDateTime value) const {
    QString text = locale_.toString(DateOf(value), date_);
    const QTime time = TimeOf(value);
    if (time != QTime(0, 0)) text += u' ' + locale_.toString(time, time_);
    return text;
}

QString DateTimeText(TDateTime value, const QLocale &locale) {
    return DateTimeTextFormat(locale).Text(value);
}
