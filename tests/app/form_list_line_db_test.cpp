// What the window says about the list on the private server: the line beside
// the button after an analysis, a write and an empty result; the database the
// confirmation names; "Gerar ABS…" from the keyboard writing what the
// double-click writes; and the sentence under a failed connection's error.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/data_source.h"
#include "app/date_time_picker.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "app/list_status_line.h"
#include "app/sales_around_window.h"
#include "app/spin_edit.h"
#include "audit/gap_table.h"
#include "double_click.h"
#include "form_on_test_server.h"
#include "modal_answerer.h"
#include "test_database.h"

// Failures show the texts, not their UTF-16 units.
void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The currency texts hold a no-break space; the expectations a plain one.
QString Plain(QString text) {
    return text.replace(QChar(0x00A0), u' ');
}

class ListLine : public ::testing::Test {
protected:
    void SetUp() override {
        db.ExecFile("window_station.sql");
        ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
        const ConnectionSettings server = TestServerSettings(db.Name());
        where = QString::fromStdString(db.Name()) + QStringLiteral(" em ") +
                QStringLiteral("%1:%2").arg(server.hostName).arg(server.port);
    }

    std::vector<SeenBox> Analyze() {
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        return answerer.Seen();
    }

    std::vector<SeenBox> DoubleClickFirstRow(std::vector<QMessageBox::StandardButton> answers) {
        ModalAnswerer answerer(std::move(answers));
        DoubleClick(form.DBGridEx1->viewport(),
                    form.DBGridEx1->visualRect(form.ds1->index(0, TGapTable::Qtde)).center());
        return answerer.Seen();
    }

    TestDatabase db;
    TForm1 form{[] { return QDate(2018, 9, 20); }};
    QString where;  // "<database> em <host>"
};

TEST_F(ListLine, SaysWhatTheListIsAfterAnAnalysisAWriteAndAnEmptyResult) {
    EXPECT_TRUE(form.StatusLine->text().isEmpty());  // no list yet
    ASSERT_TRUE(Analyze().empty());
    EXPECT_EQ(Plain(form.StatusLine->text()),
              where + QStringLiteral(", 01/09/2018 a 30/09/2018, todos os bicos: 1 abastecimento perdido, "
                                     "12,34 L, R$ 70,08; 0 descontinuidades."));
    // The boxes edited afterwards do not rename the list on screen.
    form.edtLocalDataBase->setText(QStringLiteral("outro_posto"));
    EXPECT_TRUE(form.StatusLine->text().startsWith(where));
    form.edtLocalDataBase->setText(QString::fromStdString(db.Name()));

    // The confirmation names where it writes.
    const std::vector<SeenBox> asked = DoubleClickFirstRow({QMessageBox::Ok});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].informativeText.section(u'\n', 0, 0), QStringLiteral("Banco de dados: ") + where);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'").value_or(""), "1");
    EXPECT_EQ(Plain(form.StatusLine->text()),
              QStringLiteral("Venda 100001 gravada: 12,34 L, R$ 70,08.\n") + where +
                  QStringLiteral(", 01/09/2018 a 30/09/2018, todos os bicos: nenhuma quebra."));
    EXPECT_EQ(form.DBGridEx1->ShownEmptyListText(),
              QStringLiteral("Nenhuma quebra de 01/09/2018 a 30/09/2018 em nenhum bico."));
    // The notice and the list's line both fit beside the button.
    EXPECT_LE(form.StatusLine->heightForWidth(form.StatusLine->width()), form.StatusLine->height());

    // A nozzle typed into Bico: the empty grid names it.
    form.se1->setFocus(Qt::TabFocusReason);
    form.se1->selectAll();
    QTest::keyClicks(form.se1, QStringLiteral("20122026"));
    ASSERT_TRUE(Analyze().empty());
    EXPECT_EQ(form.DBGridEx1->ShownEmptyListText(),
              QStringLiteral("O bico 20122026 não existe em %1: confira o número em Bico.")
                  .arg(QString::fromStdString(db.Name())));
    EXPECT_EQ(
        form.StatusLine->text(),
        where + QStringLiteral(", 01/09/2018 a 30/09/2018, bico 20122026: o bico 20122026 não existe neste "
                               "posto."));
}

// The boxes set as a person sets them: the first date's year clicked and
// typed over, Bico typed.
void TypeYear(TDateTimePicker *picker, int year) {
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Right);
    QTest::keyClick(picker, Qt::Key_Right);
    QTest::keyClicks(picker, QString::number(year));
    QTest::keyClick(picker, Qt::Key_Tab);
}

void TypeNozzle(TSpinEdit *bico, int nozzle) {
    bico->setFocus(Qt::TabFocusReason);
    bico->selectAll();
    QTest::keyClicks(bico, QString::number(nozzle));
}

TEST_F(ListLine, AnEmptyListSaysWhyItIsEmpty) {
    // The station sells on nozzles 1 and 2, in September 2018 only.
    struct Case {
        const char *what;
        int year;
        int nozzle;
        QString line;  // after "<database> em <host>, "
        QString grid;
    };
    const QString database = QString::fromStdString(db.Name());
    const Case cases[] = {
        {"sales, no gap", 2018, 2, QStringLiteral("01/09/2018 a 30/09/2018, bico 2: nenhuma quebra."),
         QStringLiteral("Nenhuma quebra de 01/09/2018 a 30/09/2018 no bico 2.")},
        {"no sale at all", 2019, 0,
         QStringLiteral("01/09/2019 a 30/09/2019, todos os bicos: nenhuma venda no período."),
         QStringLiteral("Nenhuma venda de 01/09/2019 a 30/09/2019 em nenhum bico.")},
        {"no sale of a nozzle the station has", 2019, 2,
         QStringLiteral("01/09/2019 a 30/09/2019, bico 2: nenhuma venda no período."),
         QStringLiteral("Nenhuma venda de 01/09/2019 a 30/09/2019 no bico 2.")},
        {"a nozzle the station lacks", 2018, 13,
         QStringLiteral("01/09/2018 a 30/09/2018, bico 13: o bico 13 não existe neste posto."),
         QStringLiteral("O bico 13 não existe em %1: confira o número em Bico.").arg(database)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        TypeYear(form.dtp1, c.year);
        TypeYear(form.dtp2, c.year);
        TypeNozzle(form.se1, c.nozzle);
        ASSERT_TRUE(Analyze().empty());
        EXPECT_EQ(form.FDMemTable1->RecordCount(), 0);
        EXPECT_EQ(form.StatusLine->text(), QString(where + QStringLiteral(", ") + c.line));
        EXPECT_EQ(form.DBGridEx1->ShownEmptyListText(), c.grid);
    }
}

TEST_F(ListLine, AnEndBeforeTheStartIsRefusedBeforeAnythingIsSentAndTheListIsKept) {
    ASSERT_TRUE(Analyze().empty());
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 1);
    const QString listLine = form.StatusLine->ListLine();
    // The end typed as 01/09/2018, before the start, 20/09/2018; no server
    // answers on the port typed, so any statement would end in an error box.
    form.dtp1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.dtp1, QLocale::system().toString(QDate(2018, 9, 20), form.dtp1->displayFormat()));
    QTest::keyClick(form.dtp1, Qt::Key_Tab);
    form.dtp2->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.dtp2, QLocale::system().toString(QDate(2018, 9, 1), form.dtp2->displayFormat()));
    QTest::keyClick(form.dtp2, Qt::Key_Tab);
    ASSERT_EQ(form.dtp2->date(), QDate(2018, 9, 1));
    form.edtLocalHostName->setText(QStringLiteral("127.0.0.1"));
    form.edtLocalPort->setText(QStringLiteral("1"));

    EXPECT_TRUE(Analyze().empty());
    EXPECT_EQ(form.StatusLine->Notice(),
              QStringLiteral("A data final 01/09/2018 é anterior à inicial 20/09/2018: nada foi analisado."));
    EXPECT_EQ(form.StatusLine->ListLine(), listLine);
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 1);  // the list on screen kept
    EXPECT_NE(form.ZConnection.Port, 1);            // never pointed at the port typed
}

TEST_F(ListLine, GerarAbsFromTheKeyboardWritesExactlyWhatTheDoubleClickWrites) {
    // The same station twice: one gap written by a double-click, the other
    // from the grid's menu opened with Shift+F10.
    TestDatabase other;
    other.ExecFile("window_station.sql");
    ASSERT_TRUE(Analyze().empty());
    ASSERT_EQ(DoubleClickFirstRow({QMessageBox::Ok}).size(), 1u);

    form.edtLocalDataBase->setText(QString::fromStdString(other.Name()));
    ASSERT_TRUE(Analyze().empty());
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 1);
    form.DBGridEx1->setFocus(Qt::TabFocusReason);
    std::vector<SeenBox> seen;
    {
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::keyClick(form.DBGridEx1, Qt::Key_F10, Qt::ShiftModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, form.Exits->Menu);
        QTest::keyClick(menu, Qt::Key_Down);  // the first entry: Gerar ABS…
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("Gerar ABS\u2026"));
        QTest::keyClick(menu, Qt::Key_Return);
        seen = answerer.Seen();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Deseja gerar o ABS perdido?"));
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 0);

    const std::string sale =
        "SELECT CONCAT_WS('|', v.idVenda, v.tipo, v.idBico, v.dtVenda, v.hrVenda, v.encerranteInicial, "
        "v.encerranteFinal, v.subtotal, v.vTotal, i.idItem, i.idProduto, i.qtde, i.valUn, i.vSubTotal, "
        "i.vTotal, "
        "i.custoUn) FROM vendas v JOIN itens_vendas i ON i.idVenda = v.idVenda WHERE v.tipo = 'ABS'";
    const std::optional<std::string> byDoubleClick = db.Scalar(sale);
    ASSERT_TRUE(byDoubleClick.has_value());
    EXPECT_EQ(other.Scalar(sale), byDoubleClick);
    EXPECT_EQ(other.Scalar("SELECT COUNT(*) FROM vendas"), db.Scalar("SELECT COUNT(*) FROM vendas"));
}

TEST_F(ListLine, AFailedConnectionGetsASentenceBelowTheServersText) {
    const ConnectionSettings server = TestServerSettings(db.Name());
    const QString hostPort = QStringLiteral("%1:%2").arg(server.hostName).arg(server.port);
    struct Case {
        const char *what;
        std::function<void()> point;
        QString sentence;
    };
    const Case cases[] = {
        {"wrong password", [&] { form.EdtLocalPassword->setText(QStringLiteral("senha errada")); },
         QStringLiteral(
             "O servidor em %1 recusou o usuário \u201C%2\u201D com essa senha: confira User e Password.")
             .arg(hostPort, server.user)},
        {"unknown database", [&] { form.edtLocalDataBase->setText(QStringLiteral("velq_postoo")); },
         QStringLiteral(
             "O banco \u201Cvelq_postoo\u201D não existe no servidor em %1: confira o nome em Data Base.")
             .arg(hostPort)},
        {"closed port",
         [&] {
             form.edtLocalHostName->setText(QStringLiteral("127.0.0.1"));
             form.edtLocalPort->setText(QStringLiteral("1"));
         },
         QStringLiteral(
             "Nenhum servidor MySQL ou MariaDB respondeu em 127.0.0.1:1: confira Host Name e Port e se o "
             "servidor está ligado.")},
        // A name that never resolves (the .invalid domain is reserved for that).
        {"unknown host", [&] { form.edtLocalHostName->setText(QStringLiteral("posto.invalid")); },
         QStringLiteral(
             "O computador \u201Cposto.invalid\u201D não foi encontrado na rede: confira Host Name.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
        c.point();
        const std::vector<SeenBox> seen = Analyze();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].text.startsWith(QStringLiteral("SQL Error: "))) << seen[0].text.toStdString();
        EXPECT_EQ(seen[0].informativeText, c.sentence) << seen[0].text.toStdString();
        EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(form.StatusLine->text().isEmpty());  // no list to name
    }
}

}  // namespace

namespace {

// "Mostrar vendas ao redor…" from the grid's menu: the nozzle's sales around
// the current gap in a window of their own, that can be resized and copied;
// nothing is written.
TEST_F(ListLine, MostrarVendasAoRedorShowsTheSalesAroundTheGapInAWindowOfItsOwn) {
    ASSERT_TRUE(Analyze().empty());
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 1);
    const auto sales = db.Scalar("SELECT COUNT(*) FROM vendas");
    form.DBGridEx1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.DBGridEx1, Qt::Key_F10, Qt::ShiftModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, form.Exits->Menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form.actMostrarVendas).center());
    QApplication::processEvents();

    auto *window = form.findChild<SalesAroundWindow *>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Vendas ao redor da quebra do bico 1 (1.000,00 a 1.012,34)"));
    const QStringList lines = window->Text->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << window->Text->toPlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Vendas do bico em volta da quebra, na ordem do encerrante:"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("> venda 10  13/09/2018 08:00:00  990,00 -> 1.000,00")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("> venda 11  14/09/2018 17:10:41  1.012,34 -> 1.030,34")))
        << lines[2].toStdString();
    EXPECT_TRUE(window->Text->isReadOnly());
    // It can be resized, and its text copied.
    EXPECT_NE(window->minimumSize(), window->maximumSize());
    window->resize(window->width() + 100, window->height() + 80);
    QApplication::processEvents();
    EXPECT_GT(window->Text->width(), 0);
    QApplication::clipboard()->clear();
    QTest::mouseClick(window->Copy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), window->Text->toPlainText());
    QTest::mouseClick(window->Close, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas"), sales);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'").value_or(""), "0");
}

}  // namespace
