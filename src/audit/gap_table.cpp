#include "audit/gap_table.h"

#include <limits>
#include <utility>

#include "calc/exception.h"
#include "util/scope_exit.h"

namespace {

[[noreturn]] void Raise(const QString &message) {
    throw Exception(message.toStdString());
}

}  // namespace

TGapTable::TGapTable(QObject *parent) : QAbstractTableModel(parent) {
    using T = TGapField::DataType;
    struct Definition {
        const char *name;
        T type;
        bool calculated;
        int size;
    };
    static constexpr Definition definitions[ColumnCount] = {
        {"Bico", T::Integer, false, 0},
        {"Data", T::String, false, kDataSize},
        {"EncerranteInicial", T::Currency, false, 0},
        {"EncerranteFinal", T::Currency, false, 0},
        {"Qtde", T::Float, true, 0},
        {"idVendaAnterior", T::LargeInt, false, 0},
        {"idVendaPosterior", T::LargeInt, false, 0},
        {"valUn", T::Currency, false, 0},
        {"Total", T::Float, true, 0},
    };
    fields_.reserve(ColumnCount);
    for (int i = 0; i < ColumnCount; ++i) {
        const Definition &d = definitions[i];
        fields_.push_back(TGapField(this, i, QString::fromLatin1(d.name), d.type, d.calculated, d.size));
    }
}

TGapTable::~TGapTable() = default;

TGapField &TGapTable::Field(Column column) {
    return fields_.at(column);
}

const TGapField &TGapTable::Field(Column column) const {
    return fields_.at(column);
}

TGapField *TGapTable::FindField(const QString &name) {
    for (TGapField &field : fields_)
        if (field.FieldName().compare(name, Qt::CaseInsensitive) == 0) return &field;
    return nullptr;
}

const TGapTable::Record *TGapTable::ActiveRecord() const {
    if (calcRecord_) return calcRecord_;
    if (pending_) return &*pending_;
    if (recNo_ >= 0) return &rows_[static_cast<std::size_t>(recNo_)];
    return nullptr;
}

const TGapTable::Value &TGapTable::FieldValue(int column) const {
    static const Value empty;
    const Record *record = ActiveRecord();
    return record ? (*record)[static_cast<std::size_t>(column)] : empty;
}

void TGapTable::SetFieldValue(int column, Value value) {
    const TGapField &field = fields_[static_cast<std::size_t>(column)];
    if (field.Calculated()) {
        // Only the calculated-fields handler writes these.
        if (!calcRecord_) Raise(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
        (*calcRecord_)[static_cast<std::size_t>(column)] = std::move(value);
        return;
    }
    if (!pending_ || calcRecord_) Raise(QStringLiteral("Dataset not in edit or insert mode"));
    (*pending_)[static_cast<std::size_t>(column)] = std::move(value);
    CalculateFields(*pending_);
}

void TGapTable::CalculateFields(Record &record) {
    for (const TGapField &field : fields_)
        if (field.Calculated()) record[static_cast<std::size_t>(field.index_)] = std::monostate{};
    if (!OnCalcFields) return;
    const ScopeExit restore([this, saved = calcRecord_] { calcRecord_ = saved; });
    calcRecord_ = &record;
    OnCalcFields(*this);
}

void TGapTable::CheckActive() const {
    if (!active_) Raise(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TGapTable::NotifyCurrentRow() {
    if (disableCount_ == 0) emit currentRowChanged(recNo_);
}

void TGapTable::CreateDataSet() {
    active_ = true;
    EmptyDataSet();
}

void TGapTable::EmptyDataSet() {
    CheckActive();
    const bool notify = disableCount_ == 0;
    if (notify) beginResetModel();
    rows_.clear();
    pending_.reset();
    recNo_ = -1;
    if (notify) endResetModel();
    NotifyCurrentRow();
}

bool TGapTable::Active() const {
    return active_;
}

void TGapTable::Append() {
    CheckActive();
    Post();
    pending_.emplace();
    CalculateFields(*pending_);
}

void TGapTable::Post() {
    if (!pending_) return;
    const int row = static_cast<int>(rows_.size());
    const bool notify = disableCount_ == 0;
    if (notify) beginInsertRows({}, row, row);
    rows_.push_back(std::move(*pending_));
    pending_.reset();
    recNo_ = row;
    if (notify) endInsertRows();
    // The posted row is read back, so its calculated fields are computed again.
    CalculateFields(rows_.back());
    NotifyCurrentRow();
}

void TGapTable::First() {
    CheckActive();
    Post();
    SetRecNo(0);
}

void TGapTable::Delete() {
    CheckActive();
    if (pending_) {  // deleting the row being filled just drops it
        pending_.reset();
        return;
    }
    if (recNo_ < 0) return;
    const int row = recNo_;
    const bool notify = disableCount_ == 0;
    if (notify) beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    recNo_ = rows_.empty() ? -1 : std::min(row, static_cast<int>(rows_.size()) - 1);
    if (notify) endRemoveRows();
    if (recNo_ >= 0) CalculateFields(rows_[static_cast<std::size_t>(recNo_)]);
    NotifyCurrentRow();
}

bool TGapTable::IsEmpty() const {
    return rows_.empty() && !pending_;
}

int TGapTable::RecordCount() const {
    return static_cast<int>(rows_.size());
}

int TGapTable::RecNo() const {
    return recNo_;
}

void TGapTable::SetRecNo(int row) {
    Post();
    if (row < 0 || row >= RecordCount()) return;
    const bool moved = row != recNo_;
    recNo_ = row;
    CalculateFields(rows_[static_cast<std::size_t>(row)]);
    if (moved) NotifyCurrentRow();
}

bool TGapTable::Inserting() const {
    return pending_.has_value();
}

void TGapTable::SetRunsBackwardsInTime(bool value) {
    if (!pending_) Raise(QStringLiteral("Dataset not in edit or insert mode"));
    (*pending_)[kBackwardsSlot] = value ? Value(std::int32_t(1)) : Value();
}

bool TGapTable::RunsBackwardsInTime() const {
    const Record *record = ActiveRecord();
    return record && !std::holds_alternative<std::monostate>((*record)[kBackwardsSlot]);
}

void TGapTable::SetKind(GapKind kind, const QString &reason) {
    if (!pending_) Raise(QStringLiteral("Dataset not in edit or insert mode"));
    (*pending_)[kReasonSlot] = kind == GapKind::Discontinuity ? Value(reason.toUtf8()) : Value();
}

GapKind TGapTable::Kind(int row) const {
    if (row < 0 || row >= RecordCount()) return GapKind::LostFueling;
    return std::holds_alternative<std::monostate>(rows_[static_cast<std::size_t>(row)][kReasonSlot])
               ? GapKind::LostFueling
               : GapKind::Discontinuity;
}

QString TGapTable::KindReason(int row) const {
    if (Kind(row) != GapKind::Discontinuity) return {};
    return QString::fromUtf8(std::get<QByteArray>(rows_[static_cast<std::size_t>(row)][kReasonSlot]));
}

void TGapTable::DisableControls() {
    // The views hear nothing until the matching EnableControls, and then
    // one reset: one redraw however many rows changed.
    if (disableCount_++ == 0) beginResetModel();
}

void TGapTable::EnableControls() {
    if (disableCount_ == 0) return;
    if (--disableCount_ == 0) {
        endResetModel();
        NotifyCurrentRow();
    }
}

bool TGapTable::ControlsDisabled() const {
    return disableCount_ > 0;
}

int TGapTable::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : RecordCount();
}

int TGapTable::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TGapTable::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.parent().isValid() || index.row() >= RecordCount() ||
        index.column() >= ColumnCount)
        return {};
    if (role == KindRole) return GapKindText(Kind(index.row()));
    if (role == ReasonRole) return KindReason(index.row());
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // A posted row holds its calculated fields as the handler computed them
    // when it was posted; a row is never edited afterwards. A failing handler
    // failed the Post itself, in the command that filled the table.
    const Record &record = rows_[static_cast<std::size_t>(index.row())];
    return VariantOf(record[static_cast<std::size_t>(index.column())]);
}

QVariant TGapTable::VariantOf(const Value &value) {
    return std::visit(
        [](const auto &v) -> QVariant {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<V, std::int32_t>)
                return v;
            else if constexpr (std::is_same_v<V, std::int64_t>)
                return qlonglong(v);
            else if constexpr (std::is_same_v<V, QByteArray>)
                return QString::fromLocal8Bit(v);
            else if constexpr (std::is_same_v<V, Currency>)
                return v.ToDouble();
            else
                return v;
        },
        value);
}

QVariant TGapTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return fields_[static_cast<std::size_t>(section)].FieldName();
    return QAbstractTableModel::headerData(section, orientation, role);
}
