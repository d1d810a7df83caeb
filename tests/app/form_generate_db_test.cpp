// The generate command's boxes in the window on the private server: what the
// operator is asked, and a discontinuity refused, read from the real boxes.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/list_status_line.h"
#include "app/qt_translations.h"
#include "app/spin_edit.h"
#include "audit/gap_table.h"
#include "double_click.h"
#include "form_on_test_server.h"
#include "modal_answerer.h"
#include "system_currency.h"
#include "test_database.h"

namespace {

const QString kCurrencySpace = SystemCurrencySpace();

class GenerateInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        db.ExecFile("window_station.sql");
        ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
    }

    void Analyze() {
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        ASSERT_TRUE(answerer.Seen().empty()) << answerer.Seen()[0].text.toStdString();
    }

    // Double-clicks the first row and answers; returns the boxes that showed.
    std::vector<SeenBox> DoubleClickFirstRow(std::vector<QMessageBox::StandardButton> answers) {
        ModalAnswerer answerer(std::move(answers));
        const QRect cell = form.DBGridEx1->visualRect(form.ds1->index(0, TGapTable::Qtde));
        DoubleClick(form.DBGridEx1->viewport(), cell.center());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        return answerer.Seen();
    }

    std::string Scalar(const std::string &sql) { return db.Scalar(sql).value_or("NULL"); }

    void ExpectNothingWritten() {
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas"), "4");
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itens_vendas"), "1");
        EXPECT_EQ(Scalar("SELECT ultimo FROM ids"), "100000");
    }

    TestDatabase db;
    TForm1 form{[] { return QDate(2018, 9, 20); }};
};

// The grid shows the nozzle's current price (5,799); the sale is written at
// its later sale's item price (5,679). The box shows what is written, says
// so, and the write binds exactly that.
TEST_F(GenerateInWindow, TheQuestionShowsWhatIsWrittenAndTheWriteIsThat) {
    db.Exec("UPDATE produtos SET valVenda = 5.799");
    Analyze();
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 1);

    std::vector<SeenBox> seen = DoubleClickFirstRow({QMessageBox::Cancel});
    ASSERT_EQ(seen.size(), 1u);
    const SeenBox &box = seen[0];
    EXPECT_EQ(box.title, QStringLiteral("Gerar ABS"));
    EXPECT_EQ(box.text, QStringLiteral("Deseja gerar o ABS perdido?"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.defaultButton, QMessageBox::Ok);
    EXPECT_EQ(
        box.informativeText.split(u'\n'),
        (QStringList{
            QStringLiteral("Banco de dados: %1 em %2:%3")
                .arg(QString::fromStdString(db.Name()), TestServerSettings(db.Name()).hostName)
                .arg(TestServerSettings(db.Name()).port),
            QStringLiteral("Bico: 1"),
            QStringLiteral("Quebra: 1.000,00 a 1.012,34, entre as vendas 10 e 11"),
            QString(),
            QStringLiteral("Será gravado:"),
            QStringLiteral("Data e hora: 14/09/2018 17:10:41"),
            QStringLiteral("EncerranteInicial: 1.000,00"),
            QStringLiteral("EncerranteFinal: 1.012,34"),
            QStringLiteral("Qtde: 12,34"),
            QStringLiteral("Produto: GASOLINA COMUM"),
            QStringLiteral("Val. Un: 5,679"),
            QStringLiteral("Total: R$") + kCurrencySpace + QStringLiteral("70,08"),
            QString(),
            QStringLiteral("O preço gravado (5,679) é o do item da venda seguinte (11), não o Val. Un da "
                           "lista (5,799), que é o preço atual do bico."),
        }));
    // The sales around the gap, behind the details button.
    EXPECT_EQ(box.detailedText.split(u'\n'),
              (QStringList{
                  QStringLiteral("Vendas do bico em volta da quebra, na ordem do encerrante:"),
                  QStringLiteral("> venda 10  13/09/2018 08:00:00  990,00 -> 1.000,00  10,00 L  VEN"),
                  QStringLiteral("> venda 11  14/09/2018 17:10:41  1.012,34 -> 1.030,34  18,00 L  VEN"),
              }));
    ExpectNothingWritten();  // Cancel

    seen = DoubleClickFirstRow({QMessageBox::Ok});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Scalar("SELECT CONCAT_WS(' ', idVenda, subtotal, vTotal, encerranteInicial, encerranteFinal, "
                     "dtVenda, hrVenda) FROM vendas WHERE tipo = 'ABS'"),
              "100001 70.08 70.08 1000.000 1012.340 2018-09-14 17:10:41");
    EXPECT_EQ(
        Scalar("SELECT CONCAT_WS(' ', qtde, valUn, vSubTotal, vTotal) FROM itens_vendas WHERE idVenda = "
               "100001"),
        "12.340 5.679 70.08 70.08");
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 0);  // listed again: the gap is closed
}

// The later sale sold nothing once rounded: the question says where the
// lost fueling ends instead, and why; OK writes that, and the list read
// again no longer holds the gap.
TEST_F(GenerateInWindow, ALaterSaleWithoutLitresGetsALostFuelingThatEndsBeforeIt) {
    db.Exec("UPDATE vendas SET encerranteInicial = 1012.335, encerranteFinal = 1012.335 WHERE idVenda = 11");
    Analyze();
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 1);
    const std::vector<SeenBox> seen = DoubleClickFirstRow({QMessageBox::Ok});
    ASSERT_EQ(seen.size(), 1u);
    const QStringList lines = seen[0].informativeText.split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Quebra: 1.000,00 a 1.012,34, entre as vendas 10 e 11")));
    EXPECT_TRUE(lines.contains(QStringLiteral("EncerranteFinal: 1.012,33")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Qtde: 12,33")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total: R$") + kCurrencySpace + QStringLiteral("70,02")));
    EXPECT_EQ(
        lines.last(),
        QStringLiteral("O ABS termina em 1.012,33, e não em 1.012,34 (o início da venda 11, arredondado): a "
                       "venda 11 termina em 1.012,335, e o ABS precisa terminar antes dela no encerrante "
                       "para fechar a quebra."));
    EXPECT_EQ(Scalar("SELECT CONCAT_WS(' ', encerranteInicial, encerranteFinal, subtotal) FROM vendas "
                     "WHERE tipo = 'ABS'"),
              "1000.000 1012.330 70.02");
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 0);
}

// After a write the list is read again where it came from, with the period
// it was read with, whatever the boxes were changed to since.
TEST_F(GenerateInWindow, AfterAWriteTheListIsReadAgainFromTheDatabaseWritten) {
    Analyze();
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 1);
    TestDatabase other;  // the same station's sales, somewhere else, still open there
    other.ExecFile("window_station.sql");
    form.edtLocalDataBase->setText(QString::fromStdString(other.Name()));
    form.se1->SetValue(2);

    const std::vector<SeenBox> seen = DoubleClickFirstRow({QMessageBox::Ok});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "1");
    EXPECT_EQ(other.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
    // Read from the database written, all nozzles: the gap is closed there.
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 0);
    EXPECT_EQ(form.ZConnection.Database, QString::fromStdString(db.Name()));
    EXPECT_TRUE(form.DBGridEx1->EmptyListText().endsWith(QStringLiteral(" em nenhum bico.")))
        << form.DBGridEx1->EmptyListText().toStdString();
    EXPECT_TRUE(form.StatusLine->ListLine().contains(QString::fromStdString(db.Name())))
        << form.StatusLine->ListLine().toStdString();
    // The Analyze command itself reads the boxes.
    Analyze();
    EXPECT_EQ(form.ZConnection.Database, QString::fromStdString(other.Name()));
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 0);  // nozzle 2 has no gap there
}

TEST_F(GenerateInWindow, WarnsWhereTheChainRunsBackwardsInTime) {
    db.Exec("UPDATE vendas SET dtVenda = '2018-09-15' WHERE idVenda = 10");
    Analyze();
    const std::vector<SeenBox> seen = DoubleClickFirstRow({QMessageBox::Cancel});
    ASSERT_EQ(seen.size(), 1u);
    const QStringList lines = seen[0].informativeText.split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], QString());
    EXPECT_EQ(lines.last(),
              QStringLiteral("Atenção: aqui o encerrante volta no tempo (a venda anterior é mais "
                             "recente que a seguinte). Pode ser virada do encerrante, troca de "
                             "placa ou dado editado, e não abastecimento perdido."));
    ExpectNothingWritten();
}

// A board swap: 3.012,34 L in three minutes. Its cells stand out with the
// reason as their tooltip, and a double-click explains and writes nothing.
TEST_F(GenerateInWindow, ADiscontinuityIsShownApartAndNeverWritten) {
    db.Exec(
        "UPDATE vendas SET dtVenda = '2018-09-13', hrVenda = '08:03:00', encerranteInicial = 4012.340, "
        "encerranteFinal = 4030.340 WHERE idVenda = 11");
    Analyze();
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 1);

    const QString reason =
        QStringLiteral("3.012,34 L em 3 minutos: mais do que um bico entrega (até 130 L por minuto).");
    for (int column = 0; column < form.ds1->columnCount(); ++column) {
        if (form.DBGridEx1->isColumnHidden(column)) continue;
        const QModelIndex cell = form.ds1->index(0, column);
        SCOPED_TRACE(column);
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("Descontinuidade de encerrante: ") +
                                                             reason +
                                                             QStringLiteral(" Não é gravada como ABS."));
        EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QBrush>().color(), DiscontinuityColour());
    }

    const std::vector<SeenBox> seen = DoubleClickFirstRow({QMessageBox::Ok});
    ASSERT_EQ(seen.size(), 1u);
    const SeenBox &box = seen[0];
    EXPECT_EQ(box.title, QStringLiteral("Gerar ABS"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Descontinuidade de encerrante")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(reason)) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("Nada foi gravado."))) << box.text.toStdString();
    EXPECT_TRUE(
        box.detailedText.contains(QStringLiteral("> venda 11  13/09/2018 08:03:00  4.012,34 -> 4.030,34")))
        << box.detailedText.toStdString();
    ExpectNothingWritten();
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 1);
}

// Another window holds the later sale's lock (its own write under way): this
// one waits about its bound (5 s) at most, then says so and writes nothing.
// Should the bound be gone, the holder gives up after a few seconds more, so
// the test fails on the time instead of waiting for the server's own wait.
TEST_F(GenerateInWindow, AnotherWindowWritingTheGapIsWaitedForBrieflyThenRefused) {
    // The server's own wait, which the window's session would start with, is
    // made far longer than the window's bound: only the window's setting can
    // end the wait in time.
    const std::string serverWait = Scalar("SELECT @@GLOBAL.innodb_lock_wait_timeout");
    db.Exec("SET GLOBAL innodb_lock_wait_timeout = 600");
    Analyze();
    db.Exec("SET GLOBAL innodb_lock_wait_timeout = " + serverWait);
    db.Exec("START TRANSACTION");
    db.Exec("SELECT idVenda FROM vendas WHERE idVenda = 11 FOR UPDATE");

    std::mutex mutex;
    std::condition_variable windowDone;
    bool done = false;
    // The window's session is busy on the GUI thread meanwhile; only this
    // thread uses the test's own connection until it is joined.
    std::thread giveUp([&] {
        std::unique_lock lock(mutex);
        if (!windowDone.wait_for(lock, std::chrono::seconds(12), [&] { return done; })) db.Exec("ROLLBACK");
    });
    QElapsedTimer waited;
    waited.start();
    const std::vector<SeenBox> seen = DoubleClickFirstRow({QMessageBox::Ok, QMessageBox::Ok});
    const qint64 ms = waited.elapsed();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    windowDone.notify_one();
    giveUp.join();
    db.Exec("ROLLBACK");
    // The wait itself, plus the lookups, the analysis and the boxes around it.
    EXPECT_GE(ms, 4500) << "the window did not wait for the lock";
    EXPECT_LT(ms, 9000) << "the window waited on the lock beyond its 5 s bound";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text,
              QStringLiteral("Outra janela está gravando esta quebra agora. Espere ela terminar e "
                             "tente de novo. Nada foi gravado."));
    EXPECT_EQ(seen[1].icon, QMessageBox::Critical);
    ExpectNothingWritten();
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 1);  // listed again, still open
    EXPECT_TRUE(form.ZConnection.AutoCommit());
}

TEST_F(GenerateInWindow, CancelOrEscapeChangesNothing) {
    Analyze();
    {
        // Under Brazilian settings Qt's own button texts are Portuguese.
        const auto qtTexts = InstallQtTranslations(QLocale(QStringLiteral("pt_BR")));
        ASSERT_NE(qtTexts, nullptr);
        const std::vector<SeenBox> asked = DoubleClickFirstRow({QMessageBox::Cancel});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, QStringLiteral("Gerar ABS"));
        EXPECT_TRUE(asked[0].buttons.contains(QStringLiteral("OK")));
        EXPECT_TRUE(asked[0].buttons.contains(QStringLiteral("Cancelar")))
            << asked[0].buttons.join(u'|').toStdString();
    }
    const std::vector<SeenBox> seen = DoubleClickFirstRow({QMessageBox::Cancel});
    const std::vector<SeenBox> again = DoubleClickFirstRow({ModalAnswerer::kEscape});
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(again.size(), 1u);
    ExpectNothingWritten();
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 1);
}

}  // namespace
