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
#include "app/list_line_text.h"
#include "app/list_status_line.h"
#include "app/message_box.h"
#include "app/spin_edit.h"
#include "app/wait_cursor.h"
#include "audit/analysis.h"
#include "audit/gap_table.h"
#include "audit/nozzle_products.h"
#include "audit/server_error_hint.h"
#include "audit/station_indexes.h"
#include "calc/exception.h"
#include "config-quebra-encerrante.h"
#include "util/scope_exit.h"

void TForm1::FormCreate(QObject *) {
    const QDate today = today_();
    const QDate firstDay(today.year(), today.month(), 1);
    const QDate lastDay(today.year(), today.month(), today.daysInMonth());
    dtp1->SetDateTime(EncodeDate(firstDay));
    dtp2->SetDateTime(EndOfDay(lastDay));

    ZConnection.LibraryLocation =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(QE_CLIENT_LIBRARY_NAME);

    zqId = std::make_unique<TZQuery>(&ZConnection);
    zqVendas = std::make_unique<TZQuery>(&ZConnection);
    zqItens = std::make_unique<TZQuery>(&ZConnection);
    BuildLostFuelingStatements(*zqId, *zqVendas, *zqItens);

    FDMemTable1->CreateDataSet();
}

void TForm1::btn1Click(QObject *) {
    ListGaps(std::nullopt);
}

void TForm1::ListTheWrittenListAgain() {
    if (!analysed_) return btn1Click(btn1);
    ListGaps(*analysed_);
}

void TForm1::ListGaps(const std::optional<GapReportHeading> &again) {
    // A cancelled analysis leaves the list, and what is said of it, as they were.
    struct SaidOfTheList {
        TForm1 &form;
        QString emptyListText = form.DBGridEx1->EmptyListText();
        std::optional<GapReportHeading> analysed = form.analysed_;
        bool listShown = form.listShown_;
        int rowsTakenOff = form.rowsTakenOff_;
        EmptyListReason emptyReason = form.emptyReason_;
        QString listLine = form.StatusLine->ListLine();
        QString notice = form.StatusLine->Notice();

        void Restore() const {
            form.DBGridEx1->SetEmptyListText(emptyListText);
            form.analysed_ = analysed;
            form.listShown_ = listShown;
            form.rowsTakenOff_ = rowsTakenOff;
            form.emptyReason_ = emptyReason;
            form.StatusLine->ShowListLine(listLine);
            if (!notice.isEmpty()) form.StatusLine->ShowNotice(notice);
        }
    };
    const SaidOfTheList previous{*this};
    // Only an analysis that ends well may say that there is nothing.
    DBGridEx1->SetEmptyListText(QString());
    ConnectionSettings settings;
    if (again) {
        // The list again where it came from: the connection holds the
        // settings it was read with (a cancelled analysis leaves them too),
        // and its period is the one it was read for, whatever the boxes say.
        settings = ConnectionSettings::Of(ZConnection);
        analysed_ = *again;
        analysed_->database = settings.database;
        analysed_->host = settings.hostName;
    } else {
        // A date typed that does not exist is refused, as a bad port is,
        // before anything connects.
        dtp1->CheckTypedDate(dtp1->accessibleName());
        dtp2->CheckTypedDate(dtp2->accessibleName());
        settings = ReadConnectionBoxes(edtLocalHostName->text(), edtLocalDataBase->text(),
                                       edtLocalPort->text(), edtLocalUser->text(), EdtLocalPassword->text());
        const AuditPeriod boxes = PeriodFromBoxes();
        // A period that ends before it starts holds no sale: refused before
        // anything is sent, the list on screen kept.
        if (boxes.LastDay() < boxes.FirstDay()) {
            previous.Restore();
            StatusLine->ShowNotice(EndBeforeStartText(boxes.FirstDay(), boxes.LastDay(), QLocale::system()));
            return;
        }
        analysed_ = HeadingFromBoxes();
    }
    const AuditPeriod period = analysed_->period;
    analysed_->port = settings.port;  // the report names the server by host:port
    const QString station = settings.hostName + QLatin1Char(':') + QString::number(settings.port) +
                            QLatin1Char('/') + settings.database;
    // Until it ends well the line names no list.
    listShown_ = false;
    rowsTakenOff_ = 0;
    StatusLine->ShowListLine(QString());

    CommandHooks hooks = WaitCursorHooks();
    AnalysisProgress progress(this, AnalysisProgressAfterMs);
    hooks.keepWaiting = [&progress] { return progress.KeepWaiting(); };
    hooks.stationIndexesRead = [this, &station](const StationIndexes &indexes) {
        chainIndexNotice_.IndexesRead(station, indexes.chainIndex);
    };
    EmptyListReason why = EmptyListReason::NoGap;
    hooks.listEmpty = [&why](EmptyListReason reason) { why = reason; };
    if (AnalyzeGaps(ZConnection, *FDMemTable1, settings, period, hooks) == AnalysisEnd::Cancelled) {
        previous.Restore();
        StatusLine->ShowNotice(AnalysisCancelledText(previous.listShown));
        return;
    }
    // The report's sums per product: the gaps' nozzles' products, one more read.
    analysed_->products = ReadNozzleProducts(ZConnection, *FDMemTable1);
    emptyReason_ = why;
    listShown_ = true;
    ShowWhatTheListIs();
    if (const QString notice = chainIndexNotice_.ToTell(station); !notice.isEmpty())
        StatusLine->ShowNotice(notice);
    if (FDMemTable1->IsEmpty())
        DBGridEx1->SetEmptyListText(EmptyListText(*analysed_, QLocale::system(), emptyReason_));
}

// The leading :: picks the free function; without it this method would call itself without end.
QString TForm1::dataMySQL(TDateTime Date, TDateTime Time) {
    return ::dataMySQL(Date, Time);
}

void TForm1::DBGridEx1DblClick(QObject *) {
    if (!zqId || !zqVendas || !zqItens) throw Exception("The lost-fueling statements were not created");
    if (!FDMemTable1->CurrentRow()) {
        StatusLine->ShowNotice(NothingSelectedText(true));
        return;
    }

    GenerateHooks hooks;
    static_cast<CommandHooks &>(hooks) = WaitCursorHooks();
    // Below the question, where and what will be written; the sales around
    // the gap behind the box's details button.
    const QString target =
        DatabaseOnHostText(ZConnection.Database, HostPortText(ZConnection.HostName, ZConnection.Port));
    hooks.confirm = [&target](const Gap &gap, const LostFuelingPlan &plan,
                              const std::vector<SaleAround> &around) {
        const QLocale locale = QLocale::system();
        return ApplicationMessageBox(QStringLiteral("Deseja gerar o ABS perdido?"),
                                     QStringLiteral("Gerar ABS"), QMessageBox::Warning,
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                                     QStringLiteral("Banco de dados: %1\n").arg(target) +
                                         GapConfirmationDetails(gap, plan, locale),
                                     SalesAroundText(around, locale)) == QMessageBox::Ok;
    };
    // The sale written is told beside the list, once the list is read again
    // (and also when that fails).
    std::optional<QString> written;
    hooks.written = [&written](std::int64_t idVenda, const LostFuelingPlan &plan) {
        written = SaleWrittenText(idVenda, plan.qtde, plan.subTotal, QLocale::system());
    };
    const ScopeExit tellWritten([this, &written] {
        if (!written) return;
        // The analysis after the write cancelled: both are told.
        const QString cancelled = AnalysisCancelledText(true);
        StatusLine->ShowNotice(StatusLine->Notice() == cancelled ? *written + u' ' + cancelled : *written);
    });
    hooks.refuseDiscontinuity = [](const Gap &gap, const std::vector<SaleAround> &around) {
        const QLocale locale = QLocale::system();
        ApplicationMessageBox(DiscontinuityRefusalText(gap, locale), QStringLiteral("Gerar ABS"),
                              QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, {},
                              SalesAroundText(around, locale));
    };
    hooks.runAnalysis = [this] { ListTheWrittenListAgain(); };
    GenerateLostFueling(ZConnection, FDMemTable1->CurrentRow(), Abastecimento, *zqId, *zqVendas, *zqItens,
                        hooks);
}
