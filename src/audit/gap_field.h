#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

#include "calc/currency.h"

class TGapTable;

// One field of the gap table, read and written on the table's active record
// (the row being filled while a row is appended, otherwise the current row).
class TGapField {
public:
    enum class DataType { Integer, LargeInt, String, Currency, Float };

    const QString &FieldName() const;
    DataType Type() const { return type_; }
    bool Calculated() const { return calculated_; }
    int Size() const { return size_; }  // characters of a text field, 0 otherwise
    bool IsNull() const;
    void Clear();

    // Readers; an empty numeric field reads 0, an empty text field "".
    std::int32_t AsInteger() const;
    std::int64_t AsLargeInt() const;
    double AsFloat() const;  // a Currency field hands out its value as a double
    Currency AsCurrency() const;
    QString AsString() const;
    QVariant Value() const;  // null QVariant when empty

    // Writers; a Currency field stores a double rounded to four places.
    void SetAsInteger(std::int32_t value);
    void SetAsLargeInt(std::int64_t value);
    void SetAsFloat(double value);
    void SetAsCurrency(Currency value);
    void SetAsString(const QString &value);  // 8-bit text field: cut to 60 characters

private:
    friend class TGapTable;
    TGapField(TGapTable *table, int index, QString name, DataType type, bool calculated, int size);

    TGapTable *table_;
    int index_;
    QString name_;
    DataType type_;
    bool calculated_;
    int size_;
};
