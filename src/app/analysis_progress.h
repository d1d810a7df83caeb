#pragma once

#include <QElapsedTimer>
#include <memory>

class QProgressDialog;
class QWidget;

// The analysis's wait for the server as the window lives it: until the
// analysis has run for `afterMs` the window only keeps painting (it takes no
// input); then a modal progress dialog with "Cancelar" shows.
class AnalysisProgress {
public:
    AnalysisProgress(QWidget *parent, int afterMs);
    ~AnalysisProgress();
    AnalysisProgress(const AnalysisProgress &) = delete;
    AnalysisProgress &operator=(const AnalysisProgress &) = delete;

    // Called while a statement runs; false once the operator has cancelled.
    bool KeepWaiting();

private:
    QWidget *parent_;
    int afterMs_;
    QElapsedTimer started_;
    std::unique_ptr<QProgressDialog> dialog_;  // made when it is due
};
