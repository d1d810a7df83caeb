/*
 * Merges two sequences that must each arrive in chain order: Next advances only the source of the
 * current sale, and Choose then points current_ at the earlier head, or at null once both are
 * spent.
 */
#include "audit/plans/chain_sales.h"

#include "audit/plans/period_rows.h"

ChainSales::ChainSales(PeriodRows &periodRows, std::vector<ChainSale> otherDates)
    : periodRows_(periodRows), otherDates_(std::move(otherDates)) {
    // Reads the member, since the parameter has been moved from.
    for (const ChainSale &sale : otherDates_) otherIds_.insert(sale.idVenda);
}

void ChainSales::First() {
    periodRows_.First();
    nextOther_ = 0;
    SkipReadTwice();
    Choose();
}

void ChainSales::Next() {
    if (!current_) return;
    if (currentIsPeriod_) {
        periodRows_.Next();
        SkipReadTwice();
    } else {
        ++nextOther_;
    }
    Choose();
}

void ChainSales::SkipReadTwice() {
    // Runs after every move of the period rows, before Choose, so a row whose id is in otherDates_
    // never becomes current.
    if (otherIds_.empty()) return;
    while (!periodRows_.Eof() && otherIds_.count(periodRows_.Current().idVenda)) periodRows_.Next();
}

void ChainSales::Choose() {
    const bool periodLeft = !periodRows_.Eof();
    const bool otherLeft = nextOther_ < otherDates_.size();
    currentIsPeriod_ =
        periodLeft && !(otherLeft && ChainBefore(otherDates_[nextOther_], periodRows_.Current()));
    if (currentIsPeriod_)
        current_ = &periodRows_.Current();
    else
        current_ = otherLeft ? &otherDates_[nextOther_] : nullptr;
}
