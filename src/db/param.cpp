/*
 * A setter fills just the storage its kind uses and leaves the rest stale, so check ValueKind()
 * before reading a value. Integer and LargeInt share integer_, Date and Time share dateTime_.
 */
#include "db/param.h"

void TZParam::AsInteger(std::int32_t value) {
    kind_ = Kind::Integer;
    integer_ = value;
}

void TZParam::AsLargeInt(std::int64_t value) {
    kind_ = Kind::LargeInt;
    integer_ = value;
}

void TZParam::AsCurrency(::Currency value) {
    kind_ = Kind::Currency;
    currency_ = value;
}

void TZParam::AsDate(TDateTime value) {
    kind_ = Kind::Date;
    dateTime_ = value;
}

void TZParam::AsTime(TDateTime value) {
    kind_ = Kind::Time;
    dateTime_ = value;
}

void TZParam::AsString(const QString &value) {
    kind_ = Kind::String;
    string_ = value;
}

void TZParam::Clear() {
    kind_ = Kind::Null;
    string_.clear();
}
