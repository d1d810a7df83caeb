#pragma once

#include <QString>
#include <cstdint>

#include "calc/currency.h"
#include "db/date_time.h"

// A named statement parameter. Each setter gives it a value and a kind; the
// value stays until set again. A parameter never set is written as NULL.
class TZParam {
public:
    enum class Kind { Null, Integer, LargeInt, Currency, Date, Time, String };

    explicit TZParam(QString name) : name_(std::move(name)) {}

    void AsInteger(std::int32_t value);
    void AsLargeInt(std::int64_t value);
    void AsCurrency(::Currency value);
    void AsDate(TDateTime value);
    void AsTime(TDateTime value);
    void AsString(const QString &value);
    void Clear();  // back to "no value" (NULL)

    const QString &Name() const { return name_; }
    Kind ValueKind() const { return kind_; }
    std::int64_t IntegerValue() const { return integer_; }
    ::Currency CurrencyValue() const { return currency_; }
    TDateTime DateTimeValue() const { return dateTime_; }
    const QString &StringValue() const { return string_; }

private:
    QString name_;
    Kind kind_ = Kind::Null;
    std::int64_t integer_ = 0;
    ::Currency currency_;
    TDateTime dateTime_ = 0;
    QString string_;
};
