/*
 * Walks an open query's rows and builds a whole sale only when asked for one. Until Current() has
 * read the row, the narrower getters take their value from its fields; afterwards they answer from
 * the kept sale. Each move drops that sale, and First() must come before the getters.
 */
#include "audit/plans/period_rows.h"

#include "db/query.h"

AnalysisQueryRows::AnalysisQueryRows(TZQuery &query) : query_(query) {}

void AnalysisQueryRows::First() {
    query_.First();
    // Set up once, on the first call that finds a row; an empty result leaves both unset.
    if (!query_.Eof() && !row_) {
        row_.emplace(query_);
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
    // Past the end no field is read, and the sale kept last is returned.
    if (!saleRead_ && !query_.Eof()) {
        sale_ = row_->Sale();
        sale_.ofPeriod = true;
        saleRead_ = true;
    }
    return sale_;
}

std::int32_t AnalysisQueryRows::CurrentNozzle() const {
    return saleRead_ ? sale_.idBico : row_->Nozzle();
}

ChainPlace AnalysisQueryRows::CurrentPlace() const {
    return saleRead_ ? PlaceOf(sale_) : row_->Place();
}

std::optional<Currency> AnalysisQueryRows::CurrentInitialReading() const {
    return saleRead_ ? sale_.encerranteInicial : row_->InitialReading();
}

std::optional<Currency> AnalysisQueryRows::ValVenda() const {
    // The price is read as a double and converted, as the grid's field takes it.
    if (valVenda_->IsNull()) return std::nullopt;
    return Currency::FromDouble(valVenda_->AsVariant().ToDouble());
}

PeriodRowsInMemory::PeriodRowsInMemory(std::vector<Row> rows) : rows_(std::move(rows)) {}
