#pragma once

#include <unordered_set>
#include <vector>

#include "audit/chain_order.h"

class PeriodRows;

// The period's rows and the sales of other dates around them, merged into one
// sequence in chain order. A sale read both ways (it changed its date between
// the two reads) is taken once, as read last.
class ChainSales {
public:
    explicit ChainSales(PeriodRows &periodRows, std::vector<ChainSale> otherDates = {});

    void First();
    bool Eof() const { return current_ == nullptr; }
    void Next();
    const ChainSale &Current() const { return *current_; }
    // The period rows, standing on the current sale when it is one of them.
    const PeriodRows &Period() const { return periodRows_; }

private:
    void SkipReadTwice();
    void Choose();

    PeriodRows &periodRows_;
    std::vector<ChainSale> otherDates_;
    std::unordered_set<std::int64_t> otherIds_;
    std::size_t nextOther_ = 0;
    const ChainSale *current_ = nullptr;
    bool currentIsPeriod_ = false;
};
