// Several lost fuelings written from the window with one confirmation: the
// rows chosen with the mouse, the grid's menu opened with Shift+F10, the
// entry and the confirmation's buttons clicked; the rows read back.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/batch_write_dialogs.h"
#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "audit/gap_table.h"
#include "form_on_test_server.h"
#include "modal_answerer.h"
#include "system_currency.h"
#include "test_database.h"

namespace {

const QString kCurrencySpace = SystemCurrencySpace();

// Answers the confirmation as a person would: reads what it shows, then
// clicks one of its two buttons.
class ConfirmationAnswerer : public QObject {
public:
    // Polling starts here, so the object must exist before the click that opens the dialog. That
    // click returns only after the dialog has been answered, and the timer fires inside the
    // dialog's own event loop meanwhile.
    explicit ConfirmationAnswerer(bool write) : write_(write) {
        connect(&timer_, &QTimer::timeout, this, &ConfirmationAnswerer::Poll);
        timer_.start(10);
    }

    int shown = 0;
    QString question, sums, notes, writeText;
    std::vector<QStringList> rows;

private:
    void Poll() {
        auto *dialog = qobject_cast<BatchWriteConfirmation *>(QApplication::activeModalWidget());
        // The dialog can still be the active modal widget on a later tick while it closes. The
        // mark sits on the dialog and not on this object, so one dialog counts once in shown, and
        // a second dialog would still be read, answered and counted.
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool()) return;
        dialog->setProperty("answered", true);
        ++shown;
        question = dialog->Question->text();
        sums = dialog->Sums->text();
        notes = dialog->Notes->toPlainText();
        writeText = dialog->Write->text();
        rows.clear();
        for (int row = 0; row < dialog->Sales->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < dialog->Sales->columnCount(); ++column)
                cells << dialog->Sales->item(row, column)->text();
            rows.push_back(cells);
        }
        // Clicked last: the click ends the dialog, so everything wanted from its widgets has been
        // copied by now.
        QTest::mouseClick(write_ ? dialog->Write : dialog->Cancel, Qt::LeftButton);
    }

    bool write_;
    QTimer timer_;
};

class BatchWriteInWindow : public ::testing::Test {
protected:
    // Lists the gaps through the real button, so each test starts from a filled grid of eight
    // rows. The answerer is there to catch an error box that would otherwise block the run; it
    // ends with SetUp, so a test brings its own.
    void SetUp() override {
        db.ExecFile("lost_fueling_gaps.sql");
        ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        ASSERT_TRUE(answerer.Seen().empty());
        ASSERT_EQ(form.FDMemTable1->RecordCount(), 8);
    }

    QPoint CellOfRow(int row) {
        return form.DBGridEx1->visualRect(form.ds1->index(row, TGapTable::Qtde)).center();
    }

    // Rows 2 to 4 (nozzles 3, 4 and 5): a click, then a Shift+click, which
    // leaves row 4 current.
    void SelectRowsTwoToFour() {
        QTest::mouseClick(form.DBGridEx1->viewport(), Qt::LeftButton, {}, CellOfRow(2));
        QTest::mouseClick(form.DBGridEx1->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellOfRow(4));
        ASSERT_EQ(form.DBGridEx1->SelectedRows(), (QList<int>{2, 3, 4}));
    }

    // Shift+F10 on the grid, then a click on the menu's entry.
    void PickTheEntryFromTheKeyboardMenu() {
        QTest::keyClick(form.DBGridEx1, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(form.Exits->Menu->isVisible());
        EXPECT_EQ(form.actGravarSelecionadas->text(), QStringLiteral("Gravar ABS das selecionadas\u2026"));
        // actionGeometry is in the menu's own coordinates. The whole batch runs inside this click,
        // confirmation and summary box included, so the answerers must be in place before the
        // helper is called and can be read as soon as it returns.
        QTest::mouseClick(form.Exits->Menu, Qt::LeftButton, {},
                          form.Exits->Menu->actionGeometry(form.actGravarSelecionadas).center());
    }

    std::string Scalar(const std::string &sql) { return db.Scalar(sql).value_or("NULL"); }

    // Declared before the form, so it is destroyed after it: the window is gone before its
    // database object is.
    TestDatabase db;
    TForm1 form{[] { return QDate(2018, 9, 20); }};
};

TEST_F(BatchWriteInWindow, TheSelectionIsShownOnceAndWrittenOnGravar) {
    SelectRowsTwoToFour();
    {
        ConfirmationAnswerer cancel(false);
        ModalAnswerer summary({QMessageBox::Ok});
        PickTheEntryFromTheKeyboardMenu();
        EXPECT_EQ(cancel.shown, 1);
        EXPECT_TRUE(summary.Seen().empty());
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
    EXPECT_EQ(Scalar("SELECT ultimo FROM ids"), "100000");

    ConfirmationAnswerer confirmation(true);
    ModalAnswerer summary({QMessageBox::Ok});
    PickTheEntryFromTheKeyboardMenu();

    ASSERT_EQ(confirmation.shown, 1);
    EXPECT_TRUE(confirmation.question.startsWith(QStringLiteral("Gravar 2 vendas ABS no banco ") +
                                                 QString::fromStdString(db.Name()) + QStringLiteral(" em ")))
        << confirmation.question.toStdString();
    EXPECT_EQ(confirmation.rows,
              (std::vector<QStringList>{
                  {"3", "16/09/2018 11:30:00", "3.000,00", "3.001,50", "1,50", "GASOLINA COMUM", "1,570",
                   QStringLiteral("R$") + kCurrencySpace + QStringLiteral("2,36")},
                  {"4", "17/09/2018 12:45:00", "4.000,00", "4.001,50", "1,50", "DIESEL S10", "1,563",
                   QStringLiteral("R$") + kCurrencySpace + QStringLiteral("2,34")},
              }));
    EXPECT_EQ(confirmation.sums,
              QStringLiteral("2 vendas, 3,00 L, total R$") + kCurrencySpace + QStringLiteral("4,70"));
    EXPECT_EQ(confirmation.writeText, QStringLiteral("Gravar 2 vendas"));
    const QStringList notes = confirmation.notes.split(u'\n');
    ASSERT_EQ(notes.size(), 5) << confirmation.notes.toStdString();
    EXPECT_EQ(notes[0],
              QStringLiteral("Bico 3, 16/09/2018 09:00:00 - 16/09/2018 11:30:00: O preço gravado (1,570) "
                             "é o do item da venda seguinte (31), não o Val. Un da lista (5,799), que é "
                             "o preço atual do bico."));
    EXPECT_TRUE(notes[1].startsWith(QStringLiteral("Bico 4, ")));
    EXPECT_EQ(notes[2], QString());
    EXPECT_EQ(notes[3], QStringLiteral("Deixadas de fora (1):"));
    EXPECT_TRUE(
        notes[4].startsWith(QStringLiteral("Bico 5, 18/09/2018 09:00:00 - 18/09/2018 13:00:00: O item 1 "
                                           "da venda 51, de onde vem o preço do ABS, não tem preço")))
        << notes[4].toStdString();

    // Exactly the two sales shown, in the list's order.
    EXPECT_EQ(db.Query("SELECT v.idVenda, v.idBico, v.subtotal, i.valUn FROM vendas v JOIN itens_vendas i ON "
                       "i.idVenda = v.idVenda WHERE v.tipo = 'ABS' ORDER BY v.idVenda"),
              (std::vector<TestRow>{{"100001", "3", "2.36", "1.570"}, {"100002", "4", "2.34", "1.563"}}));
    EXPECT_EQ(Scalar("SELECT ultimo FROM ids"), "100002");

    ASSERT_EQ(summary.Seen().size(), 1u);
    EXPECT_EQ(summary.Seen()[0].title, QStringLiteral("Gravar ABS"));
    EXPECT_EQ(summary.Seen()[0].text, QStringLiteral("2 vendas de 2 gravadas."));
    const QStringList details = summary.Seen()[0].informativeText.split(u'\n');
    ASSERT_GE(details.size(), 3);
    EXPECT_EQ(details[0], QStringLiteral("Gravadas (2), com o id da nova venda:"));
    EXPECT_EQ(details[1],
              QStringLiteral("venda 100001: bico 3, 16/09/2018 11:30:00, 3.000,00 -> 3.001,50, 1,50 L, R$") +
                  kCurrencySpace + QStringLiteral("2,36"));
    EXPECT_TRUE(details.contains(QStringLiteral("Deixadas de fora (1):")));

    // Listed again once: the two gaps are gone; the current row is still
    // nozzle 5's, which stayed.
    ASSERT_EQ(form.FDMemTable1->RecordCount(), 6);
    ASSERT_TRUE(form.FDMemTable1->CurrentRow());
    EXPECT_EQ(form.FDMemTable1->CurrentRow()->Bico, 5);
    EXPECT_EQ(form.DBGridEx1->currentIndex().row(), form.FDMemTable1->RecNo());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Presses the progress's Cancelar, as a person would, once it shows sale
// `from` or a later one. Polled on every pass of the event loop: the modal
// progress lets events through each time it moves on.
class ProgressCanceller : public QObject {
public:
    explicit ProgressCanceller(int from) : from_(from) {
        connect(&timer_, &QTimer::timeout, this, &ProgressCanceller::Poll);
        timer_.start(0);
    }

    bool clicked = false;

private:
    void Poll() {
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (clicked || !progress || !progress->isVisible()) return;
        // A label holding ": 3 de 5" gives 3. Until a label has that form there is no match, and
        // the poll simply waits for the next pass.
        const QRegularExpressionMatch at =
            QRegularExpression(QStringLiteral(": (\\d+) de ")).match(progress->labelText());
        if (!at.hasMatch() || at.captured(1).toInt() < from_) return;
        auto *cancel = progress->findChild<QPushButton *>();
        if (!cancel) return;
        // Set before the click, so that a poll reached while the click is being handled does not
        // press the button again.
        clicked = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
    }

    int from_;
    QTimer timer_;
};

// Ctrl+A and the Menu key: every row, five of them lost fuelings that can be
// written. The progress shows at once here; its Cancelar pressed while it
// shows the third sale leaves exactly the first two written.
TEST_F(BatchWriteInWindow, CancelarInTheProgressStopsBeforeTheNextSale) {
    // With a delay, five quick writes could be over before the dialog appeared, leaving the
    // canceller nothing to press.
    form.BatchWriteProgressAfterMs = 0;
    QTest::mouseClick(form.DBGridEx1->viewport(), Qt::LeftButton, {}, CellOfRow(0));
    QTest::keyClick(form.DBGridEx1, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(form.DBGridEx1->SelectedRows(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    ConfirmationAnswerer confirmation(true);
    // The label moves to sale 3 before that sale is written, so stopping there leaves sales 1 and
    // 2 in the database: 5 - 2 = 3 are reported as not written.
    ProgressCanceller canceller(3);
    ModalAnswerer summary({QMessageBox::Ok});
    QTest::keyClick(form.DBGridEx1, Qt::Key_Menu);
    ASSERT_TRUE(form.Exits->Menu->isVisible());
    QTest::mouseClick(form.Exits->Menu, Qt::LeftButton, {},
                      form.Exits->Menu->actionGeometry(form.actGravarSelecionadas).center());

    ASSERT_EQ(confirmation.shown, 1);
    EXPECT_EQ(confirmation.writeText, QStringLiteral("Gravar 5 vendas"));
    EXPECT_TRUE(canceller.clicked);
    // Ordered by sale id, the nozzles come out in the order they were written, so this checks
    // which two were written as well as how many.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(idBico ORDER BY idVenda) FROM vendas WHERE tipo = 'ABS'"), "1,2");
    EXPECT_EQ(Scalar("SELECT ultimo FROM ids"), "100002");
    ASSERT_EQ(summary.Seen().size(), 1u);
    EXPECT_EQ(summary.Seen()[0].text, QStringLiteral("2 vendas de 5 gravadas."));
    EXPECT_TRUE(summary.Seen()[0].informativeText.contains(QStringLiteral("Não gravadas, por Cancelar (3):")))
        << summary.Seen()[0].informativeText.toStdString();
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 6);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
