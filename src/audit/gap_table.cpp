#include "audit/gap_table.h"

#include <algorithm>
#include <utility>

#include "calc/cents.h"
#include "calc/exception.h"
#include "db/local_text.h"

namespace {

struct ColumnDefinition {
    const char *name;
    TGapTable::FieldType type;
    bool calculated;
};

// Indexed by Column, so the entries must stay in the enum's order.
constexpr ColumnDefinition kColumns[TGapTable::ColumnCount] = {
    {"Bico", TGapTable::FieldType::Integer, false},
    {"Data", TGapTable::FieldType::String, false},
    {"EncerranteInicial", TGapTable::FieldType::Currency, false},
    {"EncerranteFinal", TGapTable::FieldType::Currency, false},
    {"Qtde", TGapTable::FieldType::Float, true},
    {"idVendaAnterior", TGapTable::FieldType::LargeInt, false},
    {"idVendaPosterior", TGapTable::FieldType::LargeInt, false},
    {"valUn", TGapTable::FieldType::Currency, false},
    {"Total", TGapTable::FieldType::Float, true},
};

// The first `limit` characters of text; a character outside the basic plane
// (two UTF-16 units) is kept whole or dropped whole.
QString FirstCharacters(const QString &text, int limit) {
    // Sixty emoji take 120 units and still count as 60 characters.
    qsizetype units = 0;
    for (int characters = 0; characters < limit && units < text.size(); ++characters) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

// Data is held as the process's 8-bit text: what it cannot hold is lost as
// it would be in the field.
QString AsDataField(const QString &text) {
    return FromLocalBytes(LocalBytes(FirstCharacters(text, TGapTable::kDataSize)));
}

// Qtde and Total. The difference and the product are taken in extended
// precision and rounded once, when stored as a double. A nozzle without a
// price has no total either: the cell stays empty rather than showing 0.
void CalculateFields(Gap &row) {
    // Casting the first operand is enough to make the whole subtraction extended.
    const long double quantity =
        static_cast<long double>(row.EncerranteFinal.ToDouble()) - row.EncerranteInicial.ToDouble();
    row.Qtde = static_cast<double>(quantity);
    // Drops a Total that came in with the row, which would otherwise survive where there is no
    // price.
    row.Total.reset();
    if (!row.valUn) return;
    // Uses the stored Qtde, so the total matches the quantity shown. From 100.00 to 150.25 at
    // 5.899: 50.25 litres, 296.42475, stored as 296.42.
    const long double total = static_cast<long double>(row.valUn->ToDouble()) * row.Qtde;
    row.Total = RoundedToCents(static_cast<double>(total));
}

}  // namespace

TGapTable::TGapTable(QObject *parent) : QAbstractTableModel(parent) {}

TGapTable::~TGapTable() = default;

QString TGapTable::FieldName(Column column) {
    return QString::fromLatin1(kColumns[column].name);
}

TGapTable::FieldType TGapTable::TypeOf(Column column) {
    return kColumns[column].type;
}

bool TGapTable::Calculated(Column column) {
    return kColumns[column].calculated;
}

void TGapTable::CheckActive() const {
    if (!active_) throw Exception("Cannot perform this operation on a closed dataset");
}

void TGapTable::NotifyCurrentRow() {
    if (disableCount_ == 0) emit currentRowChanged(recNo_);
}

void TGapTable::CreateDataSet() {
    // Has to be set first, since EmptyDataSet raises on a closed table.
    active_ = true;
    EmptyDataSet();
}

void TGapTable::EmptyDataSet() {
    CheckActive();
    // While controls are disabled a reset is already open, and the model's begin and end calls
    // must not be nested inside it.
    const bool notify = disableCount_ == 0;
    if (notify) beginResetModel();
    rows_.clear();
    // Cleared before the reset ends, so a view that reads back at once finds no stale cursor.
    recNo_ = -1;
    if (notify) endResetModel();
    NotifyCurrentRow();
}

bool TGapTable::Active() const {
    return active_;
}

void TGapTable::Append(Gap row) {
    CheckActive();
    // Everything that can fail on the row's contents runs before beginInsertRows, so an error
    // leaves no insertion half announced.
    row.Data = AsDataField(row.Data);
    CalculateFields(row);
    const int at = RecordCount();
    const bool notify = disableCount_ == 0;
    if (notify) beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    recNo_ = at;
    if (notify) endInsertRows();
    NotifyCurrentRow();
}

void TGapTable::First() {
    CheckActive();
    // On an empty table SetRecNo ignores row 0, and the cursor stays at -1.
    SetRecNo(0);
}

void TGapTable::Delete() {
    CheckActive();
    if (recNo_ < 0) return;
    const int row = recNo_;
    const bool notify = disableCount_ == 0;
    if (notify) beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    // The cursor keeps its index and so lands on the following row; after the last row it steps
    // back. Deleting row 2 of three leaves it on row 1.
    recNo_ = rows_.empty() ? -1 : std::min(row, RecordCount() - 1);
    if (notify) endRemoveRows();
    // Sent even if the index is unchanged, because it now names another row.
    NotifyCurrentRow();
}

bool TGapTable::IsEmpty() const {
    return rows_.empty();
}

int TGapTable::RecordCount() const {
    return static_cast<int>(rows_.size());
}

const Gap &TGapTable::Row(int row) const {
    // The checked at() raises on a bad index; a negative one becomes a huge unsigned value and is
    // caught too.
    return rows_.at(static_cast<std::size_t>(row));
}

int TGapTable::RecNo() const {
    return recNo_;
}

void TGapTable::SetRecNo(int row) {
    // Choosing the current row again sends no signal.
    if (row < 0 || row >= RecordCount() || row == recNo_) return;
    recNo_ = row;
    NotifyCurrentRow();
}

std::optional<Gap> TGapTable::CurrentRow() const {
    if (recNo_ < 0) return std::nullopt;
    // Hands out a copy, which stays valid through later appends and deletes, unlike the reference
    // from Row.
    return rows_[static_cast<std::size_t>(recNo_)];
}

void TGapTable::DisableControls() {
    // The views hear nothing until the matching EnableControls, and then
    // one reset: one redraw however many rows changed.
    if (disableCount_++ == 0) beginResetModel();
}

void TGapTable::EnableControls() {
    // An unmatched call is ignored, so the count cannot go below zero.
    if (disableCount_ == 0) return;
    if (--disableCount_ == 0) {
        // The views reload before they hear of the cursor, whose row may be new to them.
        endResetModel();
        NotifyCurrentRow();
    }
}

bool TGapTable::ControlsDisabled() const {
    return disableCount_ > 0;
}

int TGapTable::rowCount(const QModelIndex &parent) const {
    // Rows have no children, so Qt expects 0 under any valid parent.
    return parent.isValid() ? 0 : RecordCount();
}

int TGapTable::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TGapTable::FieldValue(const Gap &row, Column column) {
    switch (column) {
        case Bico:
            return row.Bico;
        case Data:
            return row.Data;
        case EncerranteInicial:
            return row.EncerranteInicial.ToDouble();
        case EncerranteFinal:
            return row.EncerranteFinal.ToDouble();
        case Qtde:
            return row.Qtde;
        case idVendaAnterior:
            // The cast gives QVariant an exact type, whichever built-in type std::int64_t is on
            // the platform.
            return qlonglong(row.idVendaAnterior);
        case idVendaPosterior:
            return qlonglong(row.idVendaPosterior);
        case valUn:
            // An empty price stays a null QVariant, distinct from a price of 0.
            return row.valUn ? QVariant(row.valUn->ToDouble()) : QVariant();
        case Total:
            return row.Total ? QVariant(*row.Total) : QVariant();
        case ColumnCount:
            break;
    }
    return {};
}

QVariant TGapTable::data(const QModelIndex &index, int role) const {
    // The bounds are checked here because the access to rows_ below is unchecked.
    if (!index.isValid() || index.parent().isValid() || index.row() >= RecordCount() ||
        index.column() >= ColumnCount)
        return {};
    const Gap &row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return FieldValue(row, Column(index.column()));
        case KindRole:
            return GapKindText(row.kind);
        case ReasonRole:
            return row.kindReason;
        default:
            return {};
    }
}

QVariant TGapTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return FieldName(Column(section));
    // Everything else, such as the row numbers at the side, gets Qt's default.
    return QAbstractTableModel::headerData(section, orientation, role);
}
