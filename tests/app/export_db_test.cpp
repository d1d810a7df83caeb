// The exits of a list that came from a real analysis on the private server.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/date_time_picker.h"
#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "app/spin_edit.h"
#include "audit/gap_table.h"
#include "form_on_test_server.h"
#include "modal_answerer.h"
#include "poppler.h"
#include "test_database.h"

namespace {

// The report names what the analysis was asked for, not what the boxes hold
// afterwards, and making the files sends nothing to the server.
TEST(ExportOnServer, TheFilesDescribeTheAnalysedListAndTouchNoDatabase) {
    TestDatabase db;
    db.ExecFile("window_station.sql");
    // The form's today is fixed, so the result does not depend on the day the test runs.
    TForm1 form{[] { return QDate(2018, 9, 20); }};
    ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
    form.se1->SetValue(1);
    {
        // Answers a box that would otherwise block the click; Seen()[0] is evaluated only when the
        // assertion fails, that is, when there is a box.
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        ASSERT_TRUE(answerer.Seen().empty()) << answerer.Seen()[0].text.toStdString();
    }
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 1);

    // The server the list was read from, by host:port.
    const QString host = form.edtLocalHostName->text() + u':' + form.edtLocalPort->text();
    form.edtLocalPort->setText(QStringLiteral("1"));
    form.edtLocalDataBase->setText(QStringLiteral("outra"));
    form.edtLocalHostName->setText(QStringLiteral("outro"));
    // With the date and nozzle changed too, an export that read the boxes would show 2020 or Bico
    // 7 instead of the analysed values.
    form.dtp1->SetDateTime(EncodeDate(QDate(2020, 1, 1)));
    form.se1->SetValue(7);

    QTemporaryDir folder;
    QStringList suggested;
    QString answer;
    // The lambda holds answer by reference, so each export saves to whatever path was assigned
    // just before it. Only the file name is kept, as the suggested folder is not under test.
    form.Exits->AskSavePath = [&](const QString &, const QString &path, const QString &) {
        suggested << QFileInfo(path).fileName();
        return answer;
    };
    // Gives the report's "Gerado em" line a known time.
    form.Exits->Now = [] { return QDateTime(QDate(2018, 9, 20), QTime(9, 30)); };
    // Logging starts only after the analysis, and the log is then emptied, so the analysis's own
    // statements cannot count against the exports.
    db.SetGeneralLog(true);
    db.ClearGeneralLog();

    answer = folder.filePath(QStringLiteral("q.csv"));
    form.Exits->ExportGapsCsv();
    answer = folder.filePath(QStringLiteral("q.pdf"));
    form.Exits->ExportGapsPdf();

    EXPECT_TRUE(db.LoggedStatements().empty());
    db.SetGeneralLog(false);
    EXPECT_EQ(suggested, (QStringList{QStringLiteral("quebras_2018-09-01_2018-09-30.csv"),
                                      QStringLiteral("quebras_2018-09-01_2018-09-30.pdf")}));

    QFile csv(folder.filePath(QStringLiteral("q.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The byte order mark stands in a literal of its own because the B of Bico is a hex digit and
    // would be read as part of the \xBF escape. Values with a decimal comma are expected in
    // quotes. The row's figures agree: 1012,34 less 1000,00 is 12,34, and times 5,679 that is
    // 70,07886, shown as 70,08.
    EXPECT_EQ(csv.readAll(),
              QByteArray("\xEF\xBB\xBF"
                         "Bico;Data;EncerranteInicial;EncerranteFinal;Qtde;Val. Un;Total;idVendaAnterior;"
                         "idVendaPosterior;Início;Fim;Situação\r\n"
                         "1;13/09/2018 08:00:00 - 14/09/2018 "
                         "17:10:41;\"1000,00\";\"1012,34\";\"12,34\";\"5,679\";\"70,08\";10;11;"
                         "2018-09-13T08:00:00;2018-09-14T17:10:41;Abastecimento perdido\r\n"));

    // The final "-" sends the text to standard output; simplified() turns line breaks and layout
    // padding into single spaces, so the phrases below match wherever they fall.
    const QString text = QString::fromUtf8(RunPoppler(QStringLiteral("pdftotext"),
                                                      {QStringLiteral("-layout"),
                                                       PopplerPath(folder.filePath(QStringLiteral("q.pdf"))),
                                                       QStringLiteral("-")}))
                             .simplified();
    ASSERT_FALSE(text.isEmpty());
    // The space after the port and after "Bico: 1" ends the number, so that 1 does not also match
    // 10.
    for (const QString &wanted : {QStringLiteral("Banco de dados: ") + QString::fromStdString(db.Name()) +
                                      QStringLiteral(" em ") + host + u' ',
                                  QStringLiteral("Período: 01/09/2018 a 30/09/2018"),
                                  QStringLiteral("Bico: 1 "), QStringLiteral("Gerado em: 20/09/2018 09:30")})
        EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << "\n" << text.toStdString();
}

}  // namespace
