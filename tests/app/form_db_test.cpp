// The window against the private test server.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/data_source.h"
#include "app/date_time_picker.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/spin_edit.h"
#include "audit/gap_table.h"
#include "double_click.h"
#include "form_on_test_server.h"
#include "gap_rows.h"
#include "modal_answerer.h"
#include "system_currency.h"
#include "test_database.h"

namespace {

const QString kCurrencySpace = SystemCurrencySpace();

class WindowOnServer : public ::testing::Test {
protected:
    // Only loads the station and points the window at it; no analysis runs here, so each test
    // starts with an empty grid and a closed connection.
    void SetUp() override {
        db.ExecFile("window_station.sql");
        ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
    }

    // The model's display text, formatted as the grid shows it, so the checks below cover the
    // formatting as well as the value.
    QString Cell(int row, int field) const { return form.ds1->index(row, field).data().toString(); }

    TestDatabase db;
    // The fixed day sets the period the window starts with: 20/09/2018 gives 01/09/2018 to
    // 30/09/2018, where the gap listed in the first test lies.
    TForm1 form{[] { return QDate(2018, 9, 20); }};
};

TEST_F(WindowOnServer, AnalyzeFillsTheGridWithTheGapsOfThePeriod) {
    ModalAnswerer answerer({QMessageBox::Ok});
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    ASSERT_TRUE(answerer.Seen().empty()) << answerer.Seen()[0].text.toStdString();

    ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);
    EXPECT_TRUE(form.DBGridEx1->ShownEmptyListText().isEmpty());
    EXPECT_EQ(Cell(0, TGapTable::Bico), QStringLiteral("1"));
    EXPECT_EQ(Cell(0, TGapTable::Data), QStringLiteral("13/09/2018 08:00:00 - 14/09/2018 17:10:41"));
    EXPECT_EQ(Cell(0, TGapTable::EncerranteInicial), QStringLiteral("1.000,00"));
    EXPECT_EQ(Cell(0, TGapTable::EncerranteFinal), QStringLiteral("1.012,34"));
    EXPECT_EQ(Cell(0, TGapTable::Qtde), QStringLiteral("12,34"));
    EXPECT_EQ(Cell(0, TGapTable::valUn), QStringLiteral("5,679"));
    EXPECT_EQ(Cell(0, TGapTable::Total), "R$" + kCurrencySpace + "70,08");
    EXPECT_EQ(form.DBGridEx1->currentIndex().row(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form.ZConnection.Connected());

    // Only nozzle 2, which has no gap above 0.05.
    form.se1->SetValue(2);
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);
    EXPECT_EQ(form.DBGridEx1->ShownEmptyListText(),
              QStringLiteral("Nenhuma quebra de 01/09/2018 a 30/09/2018 no bico 2."));

    // A period without sales says so.
    form.se1->SetValue(0);
    form.dtp1->setDate(QDate(2019, 1, 1));
    form.dtp2->setDate(QDate(2019, 1, 31));
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);
    EXPECT_EQ(form.DBGridEx1->ShownEmptyListText(),
              QStringLiteral("Nenhuma venda de 01/01/2019 a 31/01/2019 em nenhum bico."));
    EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(WindowOnServer, AFailedAnalysisSaysNothingOfAnEmptyList) {
    ModalAnswerer answerer({QMessageBox::Ok});
    form.se1->SetValue(2);  // no gap
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    // The text has to be there first, or finding it gone after the failure would prove nothing.
    ASSERT_EQ(form.DBGridEx1->ShownEmptyListText(),
              QStringLiteral("Nenhuma quebra de 01/09/2018 a 30/09/2018 no bico 2."));

    form.edtLocalDataBase->setText(QStringLiteral("nao_existe"));
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);
    // No rows here means that nothing is known, not that there are no gaps, so the text of the
    // earlier analysis must go too.
    EXPECT_TRUE(form.DBGridEx1->ShownEmptyListText().isEmpty());
}

TEST_F(WindowOnServer, APortTypoIsRefusedAndNothingReachesTheServer) {
    ModalAnswerer answerer({QMessageBox::Ok});
    const QString port = form.edtLocalPort->text();
    // A lenient number reader could skip the leading space or stop at the letters and still reach
    // the right port, so the text must be refused as typed. Six more zeros take a port of any
    // value far past 65535.
    for (const QString &typo : {u' ' + port, port + QStringLiteral("abc"), port + QStringLiteral("000000")}) {
        SCOPED_TRACE(typo.toStdString());
        form.edtLocalPort->setText(typo);
        // Boxes pile up in the one answerer across the rounds, so each round is measured against
        // the count before its click.
        const size_t boxesBefore = answerer.Seen().size();
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        ASSERT_EQ(answerer.Seen().size(), boxesBefore + 1);
        EXPECT_TRUE(answerer.Seen().back().text.startsWith(QStringLiteral("Port: ") + typo + u' '));
        // An analysis that succeeds leaves the connection open, so this can be checked only while
        // none has run; the right port therefore comes after the loop.
        EXPECT_FALSE(form.ZConnection.Connected());
        EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);
    }

    // The same port typed right lists the gap.
    form.edtLocalPort->setText(port);
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 1);
}

TEST_F(WindowOnServer, ADeletedRowComesBackWithTheNextAnalysis) {
    ModalAnswerer answerer({QMessageBox::Ok});
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 1);

    form.DBGridEx1->setFocus();
    QTest::keyClick(form.DBGridEx1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 0);
    // Ctrl+Delete takes the row out of the list in memory only: the four sales are still in the
    // database, which is why the next analysis finds the gap again.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas"), "4");

    QTest::mouseClick(form.btn1, Qt::LeftButton);
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 1);
}

TEST_F(WindowOnServer, DoubleClickOnAGapWritesTheLostFuelingAndListsAgain) {
    {
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);
    }
    ModalAnswerer answerer({QMessageBox::Ok});
    const QRect cell = form.DBGridEx1->visualRect(form.ds1->index(0, TGapTable::Qtde));
    DoubleClick(form.DBGridEx1->viewport(), cell.center());

    ASSERT_EQ(answerer.Seen().size(), 1u);  // the confirmation only, no error
    EXPECT_EQ(answerer.Seen()[0].title, QStringLiteral("Gerar ABS"));
    const auto written = db.Query(
        "SELECT tipo, idBico, encerranteInicial, encerranteFinal, subtotal FROM vendas WHERE tipo = 'ABS'");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0][1], "1");
    EXPECT_EQ(written[0][2], "1000.000");
    EXPECT_EQ(written[0][3], "1012.340");
    EXPECT_EQ(written[0][4], "70.08");
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);  // listed again: the gap is closed
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The confirmation warns that the chain runs backwards in time only where
// the earlier sale in totalizer order was made after the later one: two
// sales in the same second get no warning.
TEST_F(WindowOnServer, TheConfirmationWarnsOnlyWhereTheEarlierSaleIsTheMoreRecent) {
    // Both new gaps are one litre, 3000 to 3001 and 4000 to 4001, well above the 0.05 limit, so
    // they join nozzle 1's gap and make three rows. Nozzle 3's two sales share 10:20:30; nozzle
    // 4's earlier one is at 10:20:31, a second after its later one.
    db.Exec(
        "INSERT INTO bicos (idBico, idTanque) VALUES (3, 1), (4, 1);"
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES "
        "(30, 3, '2018-09-15', '10:20:30', 2990.000, 3000.000), (31, 3, '2018-09-15', '10:20:30', 3001.000, "
        "3010.000),"
        "(40, 4, '2018-09-15', '10:20:31', 3990.000, 4000.000), (41, 4, '2018-09-15', '10:20:30', 4001.000, "
        "4010.000);"
        // The later sales' items, where a lost fueling takes its price from.
        "INSERT INTO itens_vendas (idVenda, idItem, idProduto, valUn) VALUES (31, 1, 3, 5.679), (41, 1, 3, "
        "5.679)");
    {
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 3);
    }
    const QString warning = QStringLiteral("Atenção: aqui o encerrante volta no tempo");
    struct Case {
        const char *what;
        int row;
        int bico;
        bool warns;
    };
    // The rows run by nozzle, and nozzle 2 has no gap, so rows 0, 1 and 2 are nozzles 1, 3 and 4.
    const Case cases[] = {
        {"a day apart, in order", 0, 1, false},
        {"both sales in the same second", 1, 3, false},
        {"the earlier sale one second after the later", 2, 4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cancel keeps the three rows in place for the next case; a written gap would leave the
        // list and shift the row numbers. A new answerer for each case keeps its box at index 0.
        ModalAnswerer answerer({QMessageBox::Cancel});
        const QRect cell = form.DBGridEx1->visualRect(form.ds1->index(c.row, TGapTable::Qtde));
        DoubleClick(form.DBGridEx1->viewport(), cell.center());
        ASSERT_EQ(answerer.Seen().size(), 1u);
        const SeenBox &box = answerer.Seen()[0];
        // Below the database written to, the nozzle.
        EXPECT_TRUE(
            box.informativeText.section(u'\n', 1).startsWith(QStringLiteral("Bico: %1\n").arg(c.bico)))
            << box.informativeText.toStdString();
        EXPECT_EQ(box.informativeText.contains(warning), c.warns) << box.informativeText.toStdString();
    }
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
}

}  // namespace
