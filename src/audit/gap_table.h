#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "calc/currency.h"

class TGapTable;

// One field of the gap table, read and written on the table's active record
// (the row being filled while a row is appended, otherwise the current row).
class TGapField {
public:
    const QString &FieldName() const;
    bool IsNull() const;
    void Clear();

    // Readers; an empty numeric field reads 0, an empty text field "".
    std::int32_t AsInteger() const;
    std::int64_t AsLargeInt() const;
    double AsFloat() const;      // a Currency field hands out its value as a double
    Currency AsCurrency() const;
    QString AsString() const;
    QVariant Value() const;      // null QVariant when empty

    // Writers; a Currency field stores a double rounded to four places.
    void SetAsInteger(std::int32_t value);
    void SetAsLargeInt(std::int64_t value);
    void SetAsFloat(double value);
    void SetAsCurrency(Currency value);
    void SetAsString(const QString &value);  // 8-bit text field: cut to 60 characters
    // implementation-defined members follow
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
        Qtde,               // calculated
        idVendaAnterior,
        idVendaPosterior,
        valUn,
        Total,              // calculated
        ColumnCount
    };

    explicit TGapTable(QObject *parent = nullptr);

    TGapField &Field(Column column);
    TGapField *FindField(const QString &name);

    // Called whenever a row is read, and while a row is being filled, to set Qtde and Total.
    std::function<void(TGapTable &)> OnCalcFields;

    void CreateDataSet();  // open and empty
    void EmptyDataSet();
    void Append();         // posts a pending row, then starts a new one
    void Post();
    void First();          // posts a pending row, then makes row 0 current
    void Delete();         // removes the current row; nothing on an empty table
    bool IsEmpty() const;
    int RecordCount() const;
    int RecNo() const;            // current row, 0-based; -1 when empty
    void SetRecNo(int row);       // makes a row current (the grid's cursor)
    bool Inserting() const;       // a row is being filled

    // Display updates: while disabled the views are not told of changes; one
    // model reset is sent when they are enabled again.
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
};
