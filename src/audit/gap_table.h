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

#include "audit/gap_field.h"
#include "audit/gap_kind.h"
#include "calc/currency.h"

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

    // Beside the nine fields, each row carries its kind and, for a
    // discontinuity, why it is one; the model hands them out in these roles
    // (texts), not as columns.
    enum Role {
        KindRole = Qt::UserRole + 1,  // GapKindText of the row's kind
        ReasonRole,                   // plain Portuguese with the figures; empty for a lost fueling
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

    // The kind of a gap and the reason for a discontinuity: set on the row
    // being filled, read from any row.
    void SetKind(GapKind kind, const QString &reason = {});
    GapKind Kind(int row) const;
    QString KindReason(int row) const;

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
    static constexpr int kReasonSlot = ColumnCount + 1;  // a discontinuity's reason, as UTF-8
    using Record = std::array<Value, ColumnCount + 2>;

    // The value as the model and Value() hand it out.
    static QVariant VariantOf(const Value &value);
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
