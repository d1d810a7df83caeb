#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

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

// The in-memory table of the gaps found by the last analysis, shown by the
// grid as a Qt table model (one model row per gap row, in append order).
class TGapTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Bico,
        Data,
        EncerranteInicial,
        EncerranteFinal,
        Qtde,  // calculated
        idVendaAnterior,
        idVendaPosterior,
        valUn,
        Total,  // calculated
        ColumnCount
    };

    // Characters kept by the Data field.
    static constexpr int kDataSize = 60;

    explicit TGapTable(QObject *parent = nullptr);
    ~TGapTable() override;

    TGapField &Field(Column column);
    const TGapField &Field(Column column) const;
    TGapField *FindField(const QString &name);  // letter case does not matter

    // Called whenever a row is read, and while a row is being filled, to set Qtde and Total.
    std::function<void(TGapTable &)> OnCalcFields;

    void CreateDataSet();  // open and empty
    void EmptyDataSet();   // drops every row, and a row being filled
    bool Active() const;
    void Append();  // posts a pending row, then starts a new one
    void Post();    // nothing when no row is being filled
    void First();   // posts a pending row, then makes row 0 current
    void Delete();  // removes the current row; nothing on an empty table
    bool IsEmpty() const;
    int RecordCount() const;
    int RecNo() const;       // current row, 0-based; -1 when empty
    void SetRecNo(int row);  // makes a row current (the grid's cursor)
    bool Inserting() const;  // a row is being filled

    // Whether the chain runs backwards in time at a gap: the earlier sale in
    // totalizer order was made after the later one. Kept with the row but
    // not one of its fields (the grid does not show it). Set on the row
    // being filled; read from the current row.
    void SetRunsBackwardsInTime(bool value);
    bool RunsBackwardsInTime() const;

    // Display updates: while disabled the views are not told of changes; one
    // model reset is sent when they are enabled again. Calls nest.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

    // QAbstractTableModel: raw values (int, qlonglong, double, QString) in
    // Qt::DisplayRole and Qt::EditRole, null QVariant for empty fields; header
    // texts are the field names. Formatting belongs to the grid.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);

private:
    friend class TGapField;

    // Empty, or the value in the field's own type (Data as 8-bit text).
    using Value = std::variant<std::monostate, std::int32_t, std::int64_t, QByteArray, Currency, double>;
    // The fields, then the backwards-in-time mark.
    static constexpr int kBackwardsSlot = ColumnCount;
    using Record = std::array<Value, ColumnCount + 1>;

    const Value &FieldValue(int column) const;
    void SetFieldValue(int column, Value value);
    const Record *ActiveRecord() const;
    void CalculateFields(Record &record);
    void CheckActive() const;
    void NotifyCurrentRow();

    std::vector<TGapField> fields_;
    std::vector<Record> rows_;
    std::optional<Record> pending_;
    Record *calcRecord_ = nullptr;  // the record OnCalcFields works on
    int recNo_ = -1;
    int disableCount_ = 0;
    bool active_ = false;
};
