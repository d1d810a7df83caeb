#pragma once

#include <QString>
#include <cstdint>

#include "calc/currency.h"
#include "calc/variant.h"
#include "db/date_time.h"

class ResultSet;

// One column of the current result row. Past the last row every reader
// gives the NULL reading.
class TZField {
public:
    TZField(const ResultSet *rows, std::size_t column, QString name)
        : rows_(rows), column_(column), name_(std::move(name)) {}

    Currency AsCurrency() const;     // NULL reads 0
    TDateTime AsDateTime() const;    // NULL reads day 0
    std::int32_t AsInteger() const;  // NULL reads 0
    QString AsString() const;        // NULL reads empty
    Variant AsVariant() const;       // NULL reads the null variant
    QString Text() const;            // NULL reads empty
    bool IsNull() const;
    const QString &FieldName() const { return name_; }

private:
    const ResultSet *rows_;
    std::size_t column_;
    QString name_;
};
