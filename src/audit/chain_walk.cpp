#include "audit/chain_walk.h"

#include <QLocale>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "audit/chain_rules.h"
#include "audit/date_time_text.h"
#include "audit/gap_judgement.h"
#include "audit/gap_table.h"
#include "audit/plans/chain_sales.h"
#include "audit/plans/period_rows.h"
#include "calc/cents.h"

namespace {

// Amounts below 10^11, where rounding to two places cannot fail and stays
// next to the amount.
bool WithinExactRange(Currency value) {
    constexpr std::int64_t kLimit = 1'000'000'000'000'000;  // 10^11 as raw
    return value.Raw() > -kLimit && value.Raw() < kLimit;
}

// The whole hundredths at or below and at or above an amount, as raw values.
std::int64_t FloorHundredth(Currency value) {
    return value.Raw() - ((value.Raw() % 100) + 100) % 100;
}
std::int64_t CeilingHundredth(Currency value) {
    return -FloorHundredth(Currency::FromRaw(-value.Raw()));
}

// A sale's end and its rounding to two places, made when first asked for:
// most sales start where the previous one ended, and no rounding is needed to
// tell that they are no gap. Beyond the exact range the rounding is made at
// once, so that an error stops the walk on the sale that causes it.
class RoundedOnFirstUse {
public:
    void Set(Currency value) {
        value_ = value;
        rounded_.reset();
        if (!WithinExactRange(value)) rounded_ = RoundedToCents(value);
    }
    Currency Value() const { return value_; }
    Currency Rounded() {
        if (!rounded_) rounded_ = RoundedToCents(value_);
        return *rounded_;
    }

private:
    Currency value_;
    std::optional<Currency> rounded_ = Currency();
};

}  // namespace

bool CannotBeAGap(Currency encerranteInicial, Currency previousEncerranteFinal) {
    // Below 10^11 an amount rounds to the hundredth at or just below it or the
    // one just above it, so the rounded break is at most the start's upper
    // hundredth minus the end's lower one.
    if (!WithinExactRange(encerranteInicial) || !WithinExactRange(previousEncerranteFinal)) return false;
    return !IsGap(
        Currency::FromRaw(CeilingHundredth(encerranteInicial) - FloorHundredth(previousEncerranteFinal)));
}

void WalkAnalysisRows(ChainSales &sales, TGapTable &FDMemTable1) {
    // The default locale: the system's, unless the program set another (the
    // batch program writes Brazilian texts whatever the machine's locale).
    const QLocale locale;
    const DateTimeTextFormat dateTimeText(locale);
    std::optional<std::int32_t> sIdBico;
    // A NULL final is no reading: the sale after it is not compared with
    // it, as a nozzle's first sale is not.
    bool previousHasReading = false;
    // The previous sale of the nozzle; its final is kept with its rounding.
    ChainSale previous;
    RoundedOnFirstUse vEncerranteFinal;
    // The nozzle's sales without a final reading: they sort first, so all of
    // them are known before its first gap.
    std::vector<SaleWithoutFinal> salesWithoutFinal;

    sales.First();
    for (; !sales.Eof(); sales.Next()) {
        const ChainSale &sale = sales.Current();
        const bool sameNozzle = sIdBico == sale.idBico;
        if (!sameNozzle) salesWithoutFinal.clear();
        // Only a sale of the period is the later sale of a gap; a sale of
        // another date only stands in the chain before the next one.
        if (sale.ofPeriod && sameNozzle && previousHasReading) {
            const Currency encerranteInicial = sale.encerranteInicial.value_or(Currency());
            // Where rounding cannot make a gap, the roundings (the dearest
            // steps of a sale, their results used for nothing else) are skipped.
            if (!CannotBeAGap(encerranteInicial, vEncerranteFinal.Value())) {
                const Currency from = vEncerranteFinal.Rounded();
                const Currency to = RoundedToCents(encerranteInicial);
                if (IsGap(to - from)) {
                    const GapJudgement judgement =
                        JudgeGap(previous, sale, from, to, salesWithoutFinal, locale);
                    Gap gap;
                    gap.Bico = sale.idBico;
                    gap.Data = dateTimeText.Text(previous.dtHrVenda.value_or(0)) + QStringLiteral(" - ") +
                               dateTimeText.Text(sale.dtHrVenda.value_or(0));
                    gap.EncerranteInicial = from;
                    gap.EncerranteFinal = to;
                    gap.idVendaAnterior = previous.idVenda;
                    gap.idVendaPosterior = sale.idVenda;
                    gap.earlierWhen = previous.dtHrVenda;
                    gap.laterWhen = sale.dtHrVenda;
                    gap.laterEncerranteFinal = sale.encerranteFinal;
                    // The later sale is always one of the period, so its row
                    // holds the nozzle's price. A nozzle without a tank or
                    // product has none: Val. Un stays empty, the walk goes on.
                    gap.valUn = sales.Period().ValVenda();
                    gap.kind = judgement.kind;
                    gap.kindReason = judgement.reason;
                    gap.runsBackwardsInTime = judgement.runsBackwardsInTime;
                    FDMemTable1.Append(std::move(gap));
                }
            }
        }
        vEncerranteFinal.Set(sale.encerranteFinal.value_or(Currency()));
        previousHasReading = sale.encerranteFinal.has_value();
        if (!previousHasReading)
            salesWithoutFinal.push_back({sale.idVenda, sale.encerranteInicial.value_or(Currency())});
        previous = sale;
        sIdBico = sale.idBico;
    }
}
