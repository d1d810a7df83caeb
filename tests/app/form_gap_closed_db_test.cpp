// The window on the private server when the gap it lists was closed by
// another window after the analysis: the operator is told, nothing is written.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "audit/gap_table.h"
#include "double_click.h"
#include "form_on_test_server.h"
#include "gap_rows.h"
#include "modal_answerer.h"
#include "test_database.h"

namespace {

class WindowOnServerGapClosed : public ::testing::Test {
protected:
    void SetUp() override {
        db.ExecFile("window_station.sql");
        ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
    }

    TestDatabase db;
    TForm1 form{[] { return QDate(2018, 9, 20); }};
};

TEST_F(WindowOnServerGapClosed, AGapClosedByAnotherWindowIsRefusedAndListedAgain) {
    {
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);
    }
    // Another window writes the same gap's lost fueling in the meantime.
    db.Exec(
        "INSERT INTO vendas (idVenda, tipo, status, idBico, dtVenda, hrVenda, encerranteInicial, "
        "encerranteFinal) VALUES (100001, 'ABS', 'A', 1, '2018-09-14', '17:10:41', 1000.000, 1012.340);"
        "UPDATE ids SET ultimo = 100001");

    ModalAnswerer answerer({QMessageBox::Ok, QMessageBox::Ok});
    const QRect cell = form.DBGridEx1->visualRect(form.ds1->index(0, TGapTable::Qtde));
    DoubleClick(form.DBGridEx1->viewport(), cell.center());

    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].title, QStringLiteral("Gerar ABS"));
    const SeenBox &refusal = answerer.Seen()[1];
    EXPECT_EQ(refusal.text,
              QStringLiteral("Esta quebra já foi fechada pela venda 100001. Nada foi gravado."));
    EXPECT_EQ(refusal.icon, QMessageBox::Critical);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "1");
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM itens_vendas"), "1");
    EXPECT_EQ(db.Scalar("SELECT ultimo FROM ids"), "100001");
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);  // listed again before the message
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
