/*
 * Ends an Analyze command through one routine, RunSteps, reached either from Finish and
 * FinishCancelled, which rethrow the error it returns, or from the destructor, which discards it.
 */
#include "audit/analysis_clean_up.h"

#include <utility>

#include "audit/analysis_wait.h"
#include "audit/gap_table.h"

AnalysisCleanUp::AnalysisCleanUp(TGapTable &table, TZConnection &connection,
                                 const ListBeforeAnalysis &previousList, std::function<void()> resetCursor)
    : table_(table),
      connection_(connection),
      previousList_(previousList),
      resetCursor_(std::move(resetCursor)) {}

AnalysisCleanUp::~AnalysisCleanUp() {
    if (!done_) RunSteps(false);
}

void AnalysisCleanUp::Finish() {
    RaiseFirstError(false);
}

void AnalysisCleanUp::FinishCancelled() {
    RaiseFirstError(true);
}

void AnalysisCleanUp::RaiseFirstError(bool cancelled) {
    // Set before the steps run, so that the destructor, which still runs when the error is
    // rethrown below, does not repeat them.
    done_ = true;
    if (const std::exception_ptr failure = RunSteps(cancelled)) std::rethrow_exception(failure);
}

std::exception_ptr AnalysisCleanUp::RunSteps(bool cancelled) noexcept {
    std::exception_ptr first;
    const auto step = [&first](const std::function<void()> &work) {
        try {
            // An empty resetCursor_ is skipped here; calling it would throw std::bad_function_call
            // and count as a failed step.
            if (work) work();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    // First also posts a row left half-filled by an error.
    step([&] { cancelled ? previousList_.Restore(table_, connection_) : table_.First(); });
    if (controlsDisabled_) step([&] { table_.EnableControls(); });
    step(resetCursor_);
    return first;
}
