#include "audit/analysis.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "audit/analysis_wait.h"
#include "audit/chain_context.h"
#include "audit/chain_rules.h"
#include "audit/date_time_text.h"
#include "audit/gap_judgement.h"
#include "audit/gap_table.h"
#include "audit/station_indexes.h"
#include "calc/cents.h"
#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/query.h"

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

void Call(const std::function<void()> &hook) {
    if (hook) hook();
}

}  // namespace

QString dataMySQL(TDateTime Date, TDateTime /*Time*/) {
    // The integral part, truncated: a value a hair before midnight is still that day.
    const QDate date = DateOf(std::trunc(Date));
    QString text = QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

bool CannotBeAGap(Currency encerranteInicial, Currency previousEncerranteFinal) {
    // Below 10^11 an amount rounds to the hundredth at or just below it or the
    // one just above it, so the rounded break is at most the start's upper
    // hundredth minus the end's lower one.
    if (!WithinExactRange(encerranteInicial) || !WithinExactRange(previousEncerranteFinal)) return false;
    return !IsGap(
        Currency::FromRaw(CeilingHundredth(encerranteInicial) - FloorHundredth(previousEncerranteFinal)));
}

QStringList AnalysisQueryLines(TDateTime periodStart, TDateTime periodEnd, int nozzle) {
    return {
        QStringLiteral("SELECT"),
        QStringLiteral("  ADDTIME(dtVenda, hrVenda) AS DtHrVenda,"),
        QStringLiteral("  idBico,"),
        QStringLiteral("  idVenda,"),
        QStringLiteral("  encerranteInicial,"),
        QStringLiteral("  encerranteFinal,"),
        QStringLiteral("  (SELECT"),
        QStringLiteral("     p.valVenda"),
        QStringLiteral("   FROM bicos b"),
        QStringLiteral("     JOIN tanques t ON(t.idTanque = b.idTanque)"),
        QStringLiteral("     JOIN produtos p ON(p.idProduto = t.idProduto)"),
        QStringLiteral("   WHERE b.idBico = v.idBico"),
        QStringLiteral("   LIMIT 1) AS ValVenda"),
        QStringLiteral("FROM vendas v"),
        QStringLiteral("WHERE dtVenda BETWEEN ") + dataMySQL(periodStart, 0) + QStringLiteral(" AND ") +
            dataMySQL(periodEnd, 0),
        nozzle > 0 ? QStringLiteral("  AND idBico = ") + QString::number(nozzle)
                   : QStringLiteral("  AND idBico > 0"),
        QStringLiteral("ORDER BY"),
        QStringLiteral("  idBico,"),
        QStringLiteral("  encerranteFinal,"),
        QStringLiteral("  idVenda"),
    };
}

void WalkAnalysisRows(ChainSales &sales, TGapTable &FDMemTable1) {
    const DateTimeTextFormat dateTimeText;
    const QLocale locale = QLocale::system();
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
                    // The later sale is always one of the period, so its row
                    // holds the nozzle's price. A nozzle without a tank or
                    // product has none: Val. Un stays empty, the walk goes on.
                    const TZField &ValVenda = sales.ValVenda();
                    if (!ValVenda.IsNull()) gap.valUn = Currency::FromDouble(ValVenda.AsVariant().ToDouble());
                    gap.Kind = judgement.Kind;
                    gap.KindReason = judgement.Reason;
                    gap.RunsBackwardsInTime = judgement.RunsBackwardsInTime;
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

AnalysisEnd AnalyzeGaps(TZConnection &connection, TGapTable &table, const ConnectionSettings &settings,
                        TDateTime periodStart, TDateTime periodEnd, int nozzle, const CommandHooks &hooks) {
    std::unique_ptr<TZQuery> zqAbs;
    bool controlsDisabled = false;
    std::exception_ptr failure;
    // Waiting, cancelling, and the list put back when cancelled.
    const GapListSnapshot previousList(table);
    const StatementWaitScope wait(connection, hooks.keepWaiting);
    try {
        Call(hooks.setWaitCursor);
        table.DisableControls();
        controlsDisabled = true;
        table.EmptyDataSet();
        connection.Disconnect();
        settings.ApplyTo(connection);
        connection.Connect();
        zqAbs = std::make_unique<TZQuery>();
        zqAbs->SetConnection(&connection);
        zqAbs->SQL().SetLines(AnalysisQueryLines(periodStart, periodEnd, nozzle));
        zqAbs->Open();
        const std::vector<NozzleStretch> stretches = PeriodStretches(*zqAbs);
        if (!stretches.empty() && hooks.stationIndexesRead)
            hooks.stationIndexesRead(ReadStationIndexes(connection));
        ChainSales sales(*zqAbs, ReadOtherDateSales(connection, periodStart, periodEnd, stretches));
        WalkAnalysisRows(sales, table);
    } catch (...) {
        failure = std::current_exception();
    }

    // Clean-up, on every way out. Every step runs; the first error wins.
    const auto step = [&failure](const std::function<void()> &work) {
        try {
            if (work) work();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    const bool cancelled = IsCancelledStatement(failure);
    if (cancelled) failure = nullptr;
    step([&] {
        cancelled ? previousList.RestoreInto(table) : table.First();
    });  // First also posts a half-filled row
    if (controlsDisabled) step([&] { table.EnableControls(); });
    step(hooks.resetCursor);
    zqAbs.reset();
    if (failure) std::rethrow_exception(failure);
    return cancelled ? AnalysisEnd::Cancelled : AnalysisEnd::Finished;
}
