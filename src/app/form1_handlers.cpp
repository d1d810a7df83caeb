#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/analysis_progress.h"
#include "app/chain_index_notice.h"
#include "app/connection_boxes.h"
#include "app/date_time_picker.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/gap_confirmation.h"
#include "app/message_box.h"
#include "app/spin_edit.h"
#include "app/wait_cursor.h"
#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "audit/station_indexes.h"
#include "calc/exception.h"
#include "config-quebra-encerrante.h"

void TForm1::FormCreate(QObject *) {
    const QDate today = today_();
    const QDate firstDay(today.year(), today.month(), 1);
    const QDate lastDay(today.year(), today.month(), today.daysInMonth());
    dtp1->SetDateTime(EncodeDate(firstDay));
    dtp2->SetDateTime(EncodeDate(lastDay) + EncodeTime(QTime(23, 59, 59, 999)));

    ZConnection.LibraryLocation =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(QE_CLIENT_LIBRARY_NAME);

    zqId = std::make_unique<TZQuery>(&ZConnection);
    zqVendas = std::make_unique<TZQuery>(&ZConnection);
    zqItens = std::make_unique<TZQuery>(&ZConnection);
    BuildLostFuelingStatements(*zqId, *zqVendas, *zqItens);

    FDMemTable1->CreateDataSet();
}

void TForm1::btn1Click(QObject *) {
    // A cancelled analysis leaves the list, and what is said of it, as they were.
    const QString previousEmptyListText = DBGridEx1->EmptyListText();
    const std::optional<GapReportHeading> previousAnalysed = analysed_;
    // Only an analysis that ends well may say that there is nothing.
    DBGridEx1->SetEmptyListText(QString());
    const ConnectionSettings settings =
        ReadConnectionBoxes(edtLocalHostName->text(), edtLocalDataBase->text(), edtLocalPort->text(),
                            edtLocalUser->text(), EdtLocalPassword->text());
    analysed_ = HeadingFromBoxes();
    const QString station = settings.hostName + QLatin1Char(':') + QString::number(settings.port) +
                            QLatin1Char('/') + settings.database;

    CommandHooks hooks = WaitCursorHooks();
    AnalysisProgress progress(this, AnalysisProgressAfterMs);
    hooks.keepWaiting = [&progress] { return progress.KeepWaiting(); };
    hooks.stationIndexesRead = [this, &station](const StationIndexes &indexes) {
        lblChainIndex->IndexesRead(station, indexes.chainIndex);
    };
    if (AnalyzeGaps(ZConnection, *FDMemTable1, settings, dtp1->DateTime(), dtp2->DateTime(), se1->Value(),
                    hooks) == AnalysisEnd::Cancelled) {
        analysed_ = previousAnalysed;
        DBGridEx1->SetEmptyListText(previousEmptyListText);
        return;
    }
    lblChainIndex->AnalysisFinished(station);
    if (FDMemTable1->IsEmpty()) DBGridEx1->SetEmptyListText(QStringLiteral("Nenhuma quebra no período."));
}

QString TForm1::dataMySQL(TDateTime Date, TDateTime Time) {
    return ::dataMySQL(Date, Time);
}

void TForm1::DBGridEx1DblClick(QObject *) {
    if (!zqId || !zqVendas || !zqItens) throw Exception("The lost-fueling statements were not created");

    GenerateHooks hooks;
    static_cast<CommandHooks &>(hooks) = WaitCursorHooks();
    // Below the question, what will be written; the sales around the gap
    // behind the box's details button.
    hooks.confirm = [](const Gap &gap, const LostFuelingPlan &plan, const std::vector<SaleAround> &around) {
        const QLocale locale = QLocale::system();
        return ApplicationMessageBox(QStringLiteral("Deseja gerar o ABS perdido?"),
                                     QStringLiteral("Gerar ABS"), QMessageBox::Warning,
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                                     GapConfirmationDetails(gap, plan, locale),
                                     SalesAroundText(around, locale)) == QMessageBox::Ok;
    };
    hooks.refuseDiscontinuity = [](const Gap &gap, const std::vector<SaleAround> &around) {
        const QLocale locale = QLocale::system();
        ApplicationMessageBox(DiscontinuityRefusalText(gap, locale), QStringLiteral("Gerar ABS"),
                              QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, {},
                              SalesAroundText(around, locale));
    };
    hooks.runAnalysis = [this] { btn1Click(btn1); };
    GenerateLostFueling(ZConnection, FDMemTable1->CurrentRow(), Abastecimento, *zqId, *zqVendas, *zqItens,
                        hooks);
}
