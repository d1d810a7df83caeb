#include "app/analysis_progress.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QProgressDialog>

AnalysisProgress::AnalysisProgress(QWidget *parent, int afterMs) : parent_(parent), afterMs_(afterMs) {
    started_.start();
}

AnalysisProgress::~AnalysisProgress() = default;

bool AnalysisProgress::KeepWaiting() {
    if (!dialog_ && started_.elapsed() >= afterMs_) {
        dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Analisando as vendas do período\u2026"),
                                                    QStringLiteral("Cancelar"), 0, 0, parent_);
        dialog_->setObjectName(QStringLiteral("AnalysisProgress"));
        dialog_->setWindowTitle(QStringLiteral("Analisar Quebrar"));
        // Modal, so that nothing else in the window runs meanwhile.
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        dialog_->show();
        // The pointer still says the program is busy, but Cancelar can be clicked.
        if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
    }
    // Before the dialog shows nothing may reach the window's controls: a
    // click there would start another command on the busy connection.
    QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !(dialog_ && dialog_->wasCanceled());
}
