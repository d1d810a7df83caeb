#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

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
    // Only an analysis that ends well may say that there is nothing.
    DBGridEx1->SetEmptyListText(QString());
    const ConnectionSettings settings =
        ReadConnectionBoxes(edtLocalHostName->text(), edtLocalDataBase->text(), edtLocalPort->text(),
                            edtLocalUser->text(), EdtLocalPassword->text());
    analysed_ = HeadingFromBoxes();
    AnalyzeGaps(ZConnection, *FDMemTable1, settings, dtp1->DateTime(), dtp2->DateTime(), se1->Value(),
                WaitCursorHooks());
    if (FDMemTable1->IsEmpty()) DBGridEx1->SetEmptyListText(QStringLiteral("Nenhuma quebra no período."));
}

void TForm1::FDMemTable1CalcFields(TGapTable &DataSet) {
    ::FDMemTable1CalcFields(DataSet);
}

QString TForm1::dataMySQL(TDateTime Date, TDateTime Time) {
    return ::dataMySQL(Date, Time);
}

void TForm1::DBGridEx1DblClick(QObject *) {
    if (!zqId || !zqVendas || !zqItens) throw Exception("The lost-fueling statements were not created");

    GenerateHooks hooks;
    static_cast<CommandHooks &>(hooks) = WaitCursorHooks();
    // Below the question, the row to be written as the grid shows it.
    hooks.confirm = [this] {
        return ApplicationMessageBox(
                   QStringLiteral("Deseja gerar o ABS perdido?"), QStringLiteral("Gerar ABS"),
                   QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                   GapConfirmationDetails(*FDMemTable1, QLocale::system())) == QMessageBox::Ok;
    };
    hooks.runAnalysis = [this] { btn1Click(btn1); };
    GenerateLostFueling(ZConnection, *FDMemTable1, Abastecimento, *zqId, *zqVendas, *zqItens, hooks);
}
