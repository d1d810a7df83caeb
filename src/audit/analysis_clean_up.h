#pragma once

#include <exception>
#include <functional>

class ListBeforeAnalysis;
class TGapTable;
class TZConnection;

// The Analyze command's clean-up, a guard as the generate command has one:
// on every way out the table moves to its first row (or, after the
// operator's Cancelar, gets the list from before back), its display updates
// resume if they were suspended, and the cursor is reset. Every step runs;
// the first error wins. Left by an error, the guard runs the steps and drops
// their own errors, since the error already leaving came first; on a way out
// without one, Finish or FinishCancelled runs them and raises the first.
class AnalysisCleanUp {
public:
    AnalysisCleanUp(TGapTable &table, TZConnection &connection, const ListBeforeAnalysis &previousList,
                    std::function<void()> resetCursor);
    ~AnalysisCleanUp();
    AnalysisCleanUp(const AnalysisCleanUp &) = delete;
    AnalysisCleanUp &operator=(const AnalysisCleanUp &) = delete;

    // The display updates were suspended and must be resumed.
    void ControlsDisabled() { controlsDisabled_ = true; }
    void Finish();
    void FinishCancelled();

private:
    // The first error of the steps, none when all of them ran through.
    std::exception_ptr RunSteps(bool cancelled) noexcept;
    void RaiseFirstError(bool cancelled);

    TGapTable &table_;
    TZConnection &connection_;
    const ListBeforeAnalysis &previousList_;
    std::function<void()> resetCursor_;
    bool controlsDisabled_ = false;
    bool done_ = false;
};
