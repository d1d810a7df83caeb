#include "audit/gap_table.h"

#include <limits>
#include <utility>

#include "calc/exception.h"

namespace {

[[noreturn]] void Raise(const QString &message) {
    throw Exception(message.toStdString());
}

[[noreturn]] void TypeMismatch(const TGapField &field, const char *what) {
    Raise(QStringLiteral("Field '%1' cannot be %2").arg(field.FieldName(), QLatin1String(what)));
}

std::int32_t CheckedInt32(const TGapField &field, std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        Raise(QStringLiteral("%1 is not a valid value for field '%2'").arg(value).arg(field.FieldName()));
    return static_cast<std::int32_t>(value);
}

// The first `limit` characters of text; a character outside the basic plane
// (two UTF-16 units) is kept whole or dropped whole.
QString FirstCharacters(const QString &text, int limit) {
    qsizetype units = 0;
    for (int characters = 0; characters < limit && units < text.size(); ++characters) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

// Puts a value back when the scope ends, also on an error.
template <class T>
class RestoreOnExit {
public:
    explicit RestoreOnExit(T &slot) : slot_(slot), saved_(slot) {}
    ~RestoreOnExit() { slot_ = saved_; }
    RestoreOnExit(const RestoreOnExit &) = delete;
    RestoreOnExit &operator=(const RestoreOnExit &) = delete;

private:
    T &slot_;
    T saved_;
};

}  // namespace

// ---------------------------------------------------------------------------
// TGapField

TGapField::TGapField(TGapTable *table, int index, QString name, DataType type, bool calculated, int size)
    : table_(table),
      index_(index),
      name_(std::move(name)),
      type_(type),
      calculated_(calculated),
      size_(size) {}

const QString &TGapField::FieldName() const {
    return name_;
}

bool TGapField::IsNull() const {
    return std::holds_alternative<std::monostate>(table_->FieldValue(index_));
}

void TGapField::Clear() {
    table_->SetFieldValue(index_, std::monostate{});
}

std::int32_t TGapField::AsInteger() const {
    const auto &value = table_->FieldValue(index_);
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (auto v = std::get_if<std::int32_t>(&value)) return *v;
    if (auto v = std::get_if<std::int64_t>(&value)) return CheckedInt32(*this, *v);
    TypeMismatch(*this, "read as an integer");
}

std::int64_t TGapField::AsLargeInt() const {
    const auto &value = table_->FieldValue(index_);
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (auto v = std::get_if<std::int32_t>(&value)) return *v;
    if (auto v = std::get_if<std::int64_t>(&value)) return *v;
    TypeMismatch(*this, "read as an integer");
}

double TGapField::AsFloat() const {
    const auto &value = table_->FieldValue(index_);
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (auto v = std::get_if<double>(&value)) return *v;
    if (auto v = std::get_if<Currency>(&value)) return v->ToDouble();
    if (auto v = std::get_if<std::int32_t>(&value)) return *v;
    if (auto v = std::get_if<std::int64_t>(&value)) return static_cast<double>(*v);
    TypeMismatch(*this, "read as a number");
}

Currency TGapField::AsCurrency() const {
    const auto &value = table_->FieldValue(index_);
    if (std::holds_alternative<std::monostate>(value)) return Currency();
    if (auto v = std::get_if<Currency>(&value)) return *v;
    if (auto v = std::get_if<double>(&value)) return Currency::FromDouble(*v);
    TypeMismatch(*this, "read as an amount");
}

QString TGapField::AsString() const {
    const auto &value = table_->FieldValue(index_);
    if (auto v = std::get_if<QByteArray>(&value)) return QString::fromLocal8Bit(*v);
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (type_ == DataType::Integer || type_ == DataType::LargeInt) return QString::number(AsLargeInt());
    return QString::number(AsFloat(), 'g', 15);
}

QVariant TGapField::Value() const {
    if (IsNull()) return {};
    switch (type_) {
        case DataType::Integer:
            return AsInteger();
        case DataType::LargeInt:
            return qlonglong(AsLargeInt());
        case DataType::String:
            return AsString();
        case DataType::Currency:
        case DataType::Float:
            return AsFloat();
    }
    return {};
}

void TGapField::SetAsInteger(std::int32_t value) {
    switch (type_) {
        case DataType::Integer:
            return table_->SetFieldValue(index_, value);
        case DataType::LargeInt:
            return table_->SetFieldValue(index_, std::int64_t(value));
        case DataType::Currency:
            return table_->SetFieldValue(index_, Currency::FromRaw(value * Currency::kScale));
        case DataType::Float:
            return table_->SetFieldValue(index_, double(value));
        case DataType::String:
            break;
    }
    TypeMismatch(*this, "set from an integer");
}

void TGapField::SetAsLargeInt(std::int64_t value) {
    switch (type_) {
        case DataType::Integer:
            return table_->SetFieldValue(index_, CheckedInt32(*this, value));
        case DataType::LargeInt:
            return table_->SetFieldValue(index_, value);
        default:
            break;
    }
    TypeMismatch(*this, "set from a large integer");
}

void TGapField::SetAsFloat(double value) {
    switch (type_) {
        case DataType::Float:
            return table_->SetFieldValue(index_, value);
        case DataType::Currency:
            return table_->SetFieldValue(index_, Currency::FromDouble(value));
        default:
            break;
    }
    TypeMismatch(*this, "set from a number");
}

void TGapField::SetAsCurrency(Currency value) {
    switch (type_) {
        case DataType::Currency:
            return table_->SetFieldValue(index_, value);
        case DataType::Float:
            return table_->SetFieldValue(index_, value.ToDouble());
        default:
            break;
    }
    TypeMismatch(*this, "set from an amount");
}

void TGapField::SetAsString(const QString &value) {
    if (type_ != DataType::String) TypeMismatch(*this, "set from a text");
    table_->SetFieldValue(index_, FirstCharacters(value, size_).toLocal8Bit());
}

// ---------------------------------------------------------------------------
// TGapTable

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
    RestoreOnExit restore(calcRecord_);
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
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (!index.isValid() || index.parent().isValid() || index.row() >= RecordCount() ||
        index.column() >= ColumnCount)
        return {};
    // Reading a row computes its calculated fields; a copy keeps the read
    // from touching the stored row or the current position.
    auto *self = const_cast<TGapTable *>(this);
    Record record = rows_[static_cast<std::size_t>(index.row())];
    RestoreOnExit restore(self->calcRecord_);
    try {
        if (fields_[static_cast<std::size_t>(index.column())].Calculated()) self->CalculateFields(record);
        self->calcRecord_ = &record;
        return fields_[static_cast<std::size_t>(index.column())].Value();
    } catch (const std::exception &) {
        return {};  // a failing handler shows an empty cell; the view cannot take an error
    }
}

QVariant TGapTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return fields_[static_cast<std::size_t>(section)].FieldName();
    return QAbstractTableModel::headerData(section, orientation, role);
}
