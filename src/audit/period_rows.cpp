#include "audit/period_rows.h"

#include "db/query.h"

namespace {

std::optional<Currency> CurrencyOf(const TZField &field) {
    return field.IsNull() ? std::nullopt : std::optional<Currency>(field.AsCurrency());
}

std::optional<TDateTime> DateTimeOf(const TZField &field) {
    return field.IsNull() ? std::nullopt : std::optional<TDateTime>(field.AsDateTime());
}

}  // namespace

AnalysisQueryRows::AnalysisQueryRows(TZQuery &query) : query_(query) {}

void AnalysisQueryRows::First() {
    query_.First();
    if (!query_.Eof() && !idBico_) {
        dtHrVenda_ = &query_.FieldByName(QStringLiteral("DtHrVenda"));
        idBico_ = &query_.FieldByName(QStringLiteral("idBico"));
        idVenda_ = &query_.FieldByName(QStringLiteral("idVenda"));
        encerranteInicial_ = &query_.FieldByName(QStringLiteral("encerranteInicial"));
        encerranteFinal_ = &query_.FieldByName(QStringLiteral("encerranteFinal"));
        valVenda_ = &query_.FieldByName(QStringLiteral("ValVenda"));
    }
    saleRead_ = false;
}

bool AnalysisQueryRows::Eof() const {
    return query_.Eof();
}

void AnalysisQueryRows::Next() {
    query_.Next();
    saleRead_ = false;
}

const ChainSale &AnalysisQueryRows::Current() const {
    if (!saleRead_ && !query_.Eof()) {
        sale_.idBico = idBico_->AsInteger();
        sale_.idVenda = idVenda_->AsVariant().ToInt64();
        sale_.dtHrVenda = DateTimeOf(*dtHrVenda_);
        sale_.encerranteInicial = CurrencyOf(*encerranteInicial_);
        sale_.encerranteFinal = CurrencyOf(*encerranteFinal_);
        sale_.ofPeriod = true;
        saleRead_ = true;
    }
    return sale_;
}

std::int32_t AnalysisQueryRows::CurrentNozzle() const {
    return saleRead_ ? sale_.idBico : idBico_->AsInteger();
}

ChainPlace AnalysisQueryRows::CurrentPlace() const {
    if (saleRead_) return PlaceOf(sale_);
    return {CurrencyOf(*encerranteFinal_), idVenda_->AsVariant().ToInt64()};
}

std::optional<Currency> AnalysisQueryRows::ValVenda() const {
    // The price is read as a double and converted, as the grid's field takes it.
    if (valVenda_->IsNull()) return std::nullopt;
    return Currency::FromDouble(valVenda_->AsVariant().ToDouble());
}

PeriodRowsInMemory::PeriodRowsInMemory(std::vector<Row> rows) : rows_(std::move(rows)) {}
