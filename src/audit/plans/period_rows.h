#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "audit/chain_order.h"
#include "audit/plans/chain_sale_row.h"
#include "calc/currency.h"

class TZField;
class TZQuery;

// The period's sales in chain order, as the analysis query yields them, one
// at a time. The walk reads them through this, so that it runs as well on
// rows held in memory.
class PeriodRows {
public:
    virtual ~PeriodRows() = default;
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    // The current sale (ofPeriod set); valid until the next move.
    virtual const ChainSale &Current() const = 0;
    // Its nozzle, its place in the chain and its initial reading alone, for a
    // pass that needs no more.
    virtual std::int32_t CurrentNozzle() const { return Current().idBico; }
    virtual ChainPlace CurrentPlace() const { return PlaceOf(Current()); }
    virtual std::optional<Currency> CurrentInitialReading() const { return Current().encerranteInicial; }
    // The nozzle's current price on the current row; none without tank or product.
    virtual std::optional<Currency> ValVenda() const = 0;
};

// The rows of an open analysis query.
class AnalysisQueryRows : public PeriodRows {
public:
    explicit AnalysisQueryRows(TZQuery &query);
    void First() override;
    bool Eof() const override;
    void Next() override;
    const ChainSale &Current() const override;
    std::int32_t CurrentNozzle() const override;
    ChainPlace CurrentPlace() const override;
    std::optional<Currency> CurrentInitialReading() const override;
    std::optional<Currency> ValVenda() const override;

private:
    TZQuery &query_;
    std::optional<ChainSaleRow> row_;  // once the query has a row
    // The current row's sale, read from its fields on first use: a pass
    // that needs only places leaves the dates unread.
    mutable ChainSale sale_;
    mutable bool saleRead_ = false;
    const TZField *valVenda_ = nullptr;
};

// Rows held in memory, already in chain order, each with its nozzle's price.
class PeriodRowsInMemory : public PeriodRows {
public:
    using Row = std::pair<ChainSale, std::optional<Currency>>;
    explicit PeriodRowsInMemory(std::vector<Row> rows);
    void First() override { next_ = 0; }
    bool Eof() const override { return next_ >= rows_.size(); }
    void Next() override { ++next_; }
    const ChainSale &Current() const override { return rows_[next_].first; }
    std::optional<Currency> ValVenda() const override { return rows_[next_].second; }

private:
    std::vector<Row> rows_;
    std::size_t next_ = 0;
};
