#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "audit/gap.h"

// The gaps found by the last analysis, in append order, shown by the grid as
// a Qt table model (one model row per gap). The table computes Qtde and Total
// of a row itself when the row is appended; rows are never edited afterwards.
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

    // What each column holds.
    enum class FieldType { Integer, LargeInt, String, Currency, Float };
    static QString FieldName(Column column);
    static FieldType TypeOf(Column column);
    static bool Calculated(Column column);

    // Beside its fields, each row carries its kind and, for a discontinuity,
    // why it is one; the model hands them out in these roles (texts), not as
    // columns.
    enum Role {
        KindRole = Qt::UserRole + 1,  // GapKindText of the row's kind
        ReasonRole,                   // plain Portuguese with the figures; empty for a lost fueling
    };

    // Characters kept by the Data field.
    static constexpr int kDataSize = 60;

    explicit TGapTable(QObject *parent = nullptr);
    ~TGapTable() override;

    void CreateDataSet();  // open and empty
    void EmptyDataSet();   // drops every row
    bool Active() const;

    // Adds a row after the last one and makes it current. Data is cut to
    // kDataSize characters of 8-bit text; Qtde and Total are computed here,
    // whatever the row held. An error in them adds nothing.
    void Append(Gap row);
    void First();   // makes row 0 current
    void Delete();  // removes the current row; nothing on an empty table
    bool IsEmpty() const;
    int RecordCount() const;

    const Gap &Row(int row) const;
    // The grid's cursor: the row a command acts on.
    int RecNo() const;       // 0-based; -1 when empty
    void SetRecNo(int row);  // out of range: nothing
    std::optional<Gap> CurrentRow() const;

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

    // A row's field as the model hands it out.
    static QVariant FieldValue(const Gap &row, Column column);

signals:
    void currentRowChanged(int row);

private:
    void CheckActive() const;
    void NotifyCurrentRow();

    std::vector<Gap> rows_;
    int recNo_ = -1;
    int disableCount_ = 0;
    bool active_ = false;
};
