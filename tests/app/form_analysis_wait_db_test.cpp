// The window while an analysis waits for the server, and what it says of the
// station's indexes: against the private test server.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/chain_index_notice.h"
#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/list_status_line.h"
#include "audit/gap_table.h"
#include "double_click.h"
#include "form_on_test_server.h"
#include "modal_answerer.h"
#include "silent_listener.h"
#include "table_lock.h"
#include "test_database.h"
#include "under_wine.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class WindowWaiting : public ::testing::Test {
protected:
    void SetUp() override {
        db.ExecFile("window_station.sql");
        ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
    }

    QString Cell(int row, int field) const { return form.ds1->index(row, field).data().toString(); }
    QProgressDialog *Progress() const {
        return form.findChild<QProgressDialog *>(QStringLiteral("AnalysisProgress"));
    }

    // The operator's hand while an analysis waits: once the progress dialog
    // shows and the server is seen running the analysis query, Cancelar is
    // clicked with the mouse; until then the grid is asked to repaint. What
    // the dialog showed (caption, text, buttons) lands in `seen`. `analysed`
    // is the database the window was pointed at.
    void CancelOnceWaiting(TestDatabase &analysed) {
        QObject::connect(&operatorHand, &QTimer::timeout, [this, &analysed] {
            QProgressDialog *dialog = Progress();
            if (!dialog || !dialog->isVisible()) {
                form.DBGridEx1->viewport()->update();
                return;
            }
            if (!seen.isEmpty() || analysed.RunningStatements(kAnalysisQuery) == 0) return;
            seen << dialog->windowTitle() << dialog->labelText();
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                seen << button->text();
                if (button->text() == QStringLiteral("Cancelar")) QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        operatorHand.start(20);
    }

    // The analysis query's text, as the server's process list shows it.
    static constexpr char kAnalysisQuery[] = "SELECT%FROM vendas v%";

    TestDatabase db;
    TForm1 form{[] { return QDate(2018, 9, 20); }};
    QTimer operatorHand;
    QStringList seen;
};

// A port that accepts and never answers: the connection is opened inside the
// wait, so "Cancelar" shows within a second and the window paints; left
// alone, the attempt gives up after the connect time-out with a sentence
// that names host:port; cancelled, it ends at once, saying nothing.
TEST_F(WindowWaiting, APortThatNeverAnswersShowsCancelarPaintsAndGivesUp) {
    const SilentListener silent;
    form.edtLocalHostName->setText(QStringLiteral("127.0.0.1"));
    form.edtLocalPort->setText(QString::number(silent.Port()));
    const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(silent.Port());
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "left alone");
        ModalAnswerer answerer({QMessageBox::Ok});
        PaintCounter painted(form.DBGridEx1->viewport());
        QElapsedTimer clock;
        qint64 cancelarShownAt = -1;
        qint64 cancelledAt = -1;
        QTimer hand;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            form.DBGridEx1->viewport()->update();
            QProgressDialog *dialog = Progress();
            if (!dialog || !dialog->isVisible() || cancelledAt >= 0) return;
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() != QStringLiteral("Cancelar")) continue;
                if (cancelarShownAt < 0) cancelarShownAt = clock.elapsed();
                if (cancel && clock.elapsed() > 1500) {
                    cancelledAt = clock.elapsed();
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        hand.start(20);
        clock.start();
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        const qint64 ended = clock.elapsed();
        hand.stop();

        EXPECT_GE(cancelarShownAt, 0);
        EXPECT_LT(cancelarShownAt, 1000);
        EXPECT_GT(painted.paints, 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        if (cancel) {
            EXPECT_GE(cancelledAt, 0);
            EXPECT_LT(ended - cancelledAt, 1000);  // given up at once, not after the time-out
            EXPECT_TRUE(answerer.Seen().empty());
            continue;
        }
        EXPECT_LT(ended, 15000);
        const std::vector<SeenBox> seen = answerer.Seen();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].text.startsWith(QStringLiteral("SQL Error: "))) << seen[0].text.toStdString();
        EXPECT_EQ(seen[0].informativeText,
                  QStringLiteral("Algo em %1 aceitou a conexão mas não respondeu como um servidor MySQL ou "
                                 "MariaDB em 10 s: confira Host Name e Port e se o servidor está ligado.")
                      .arg(hostPort));
    }
}

TEST_F(WindowWaiting, CancelarLeavesTheListAsItWasAndStopsTheServersWork) {
    ModalAnswerer answerer({QMessageBox::Ok});
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);
    const QString listed = Cell(0, TGapTable::Data);
    const QString listLine = form.StatusLine->ListLine();
    const auto sales = db.Scalar("SELECT COUNT(*) FROM vendas");

    // Another client holds the table of sales, so the analysis query waits.
    TableLock lock(db, "vendas");

    // While it waits the grid keeps painting; then Cancelar is clicked.
    PaintCounter painted(form.DBGridEx1->viewport());
    CancelOnceWaiting(db);
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    operatorHand.stop();

    EXPECT_EQ(seen, (QStringList{QStringLiteral("Analisar Quebrar"),
                                 QStringLiteral("Analisando as vendas do período\u2026"),
                                 QStringLiteral("Cancelar")}));
    EXPECT_GT(painted.paints, 0);
    EXPECT_EQ(db.RunningStatementsOnceSettled(kAnalysisQuery), 0);
    ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, TGapTable::Data), listed);
    EXPECT_EQ(form.StatusLine->ListLine(), listLine);  // still says what the list is
    // And says that the analysis was cancelled and the list kept.
    EXPECT_EQ(form.StatusLine->Notice(), QStringLiteral("Análise cancelada; a lista continua a de antes."));
    EXPECT_EQ(form.StatusLine->text(), form.StatusLine->Notice() + u'\n' + listLine);
    EXPECT_TRUE(form.DBGridEx1->ShownEmptyListText().isEmpty());
    EXPECT_TRUE(answerer.Seen().empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(!Progress() || !Progress()->isVisible());

    lock.Release();
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas"), sales);
    // The window works on as before.
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, TGapTable::Data), listed);
    EXPECT_TRUE(answerer.Seen().empty());
}

// Cancelar in the first analysis: there is no list to keep, and the line says so.
TEST_F(WindowWaiting, CancelarInTheFirstAnalysisSaysThatThereIsNoListYet) {
    TableLock lock(db, "vendas");
    ModalAnswerer answerer({QMessageBox::Ok});
    CancelOnceWaiting(db);
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    operatorHand.stop();
    lock.Release();
    EXPECT_TRUE(answerer.Seen().empty());
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);
    EXPECT_TRUE(form.StatusLine->ListLine().isEmpty());
    EXPECT_EQ(form.StatusLine->text(), QStringLiteral("Análise cancelada; ainda não há lista."));
    EXPECT_TRUE(form.DBGridEx1->ShownEmptyListText().isEmpty());  // nothing analysed, nothing said of it
}

TEST_F(WindowWaiting, CancelarInTheAnalysisAfterAWriteKeepsTheListAndTheOneWrite) {
    ModalAnswerer answerer({QMessageBox::Ok});
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);
    const QString listed = Cell(0, TGapTable::Data);

    // Another client holds the nozzles: the write does not read them, the
    // analysis query that follows it does, and waits.
    TableLock lock(db, "bicos");
    CancelOnceWaiting(db);
    const QRect cell = form.DBGridEx1->visualRect(form.ds1->index(0, TGapTable::Qtde));
    DoubleClick(form.DBGridEx1->viewport(), cell.center());
    operatorHand.stop();

    ASSERT_EQ(answerer.Seen().size(), 1u);  // the question only; no error
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("Deseja gerar o ABS perdido?"));
    EXPECT_EQ(seen.value(2), QStringLiteral("Cancelar"));
    EXPECT_EQ(db.RunningStatementsOnceSettled(kAnalysisQuery), 0);
    ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);  // the list from before the write
    EXPECT_EQ(Cell(0, TGapTable::Data), listed);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The line tells both: the sale written, and that the list is the one from before.
    EXPECT_TRUE(form.StatusLine->Notice().startsWith(QStringLiteral("Venda 100001 gravada: ")))
        << form.StatusLine->Notice().toStdString();
    EXPECT_TRUE(form.StatusLine->Notice().endsWith(
        QStringLiteral(" Análise cancelada; a lista continua a de antes.")))
        << form.StatusLine->Notice().toStdString();
    lock.Release();
    // Written once: the lost fueling's sale and its item.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "1");
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM itens_vendas"), "2");

    QTest::mouseClick(form.btn1, Qt::LeftButton);
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);
    EXPECT_EQ(answerer.Seen().size(), 1u);
}

// The list kept by Cancelar is the one a double-click writes from, so the
// write goes to its database, not to the one the cancelled analysis asked.
TEST_F(WindowWaiting, AfterCancelarAGapIsWrittenWhereTheListCameFrom) {
    ModalAnswerer answerer({QMessageBox::Ok});
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);

    TestDatabase other;  // the same station's sales, somewhere else
    other.ExecFile("window_station.sql");
    form.edtLocalDataBase->setText(QString::fromStdString(other.Name()));
    {
        TableLock lock(other, "vendas");
        CancelOnceWaiting(other);
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        operatorHand.stop();
        ASSERT_EQ(seen.value(2), QStringLiteral("Cancelar"));
    }
    ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);

    const QRect cell = form.DBGridEx1->visualRect(form.ds1->index(0, TGapTable::Qtde));
    DoubleClick(form.DBGridEx1->viewport(), cell.center());
    ASSERT_EQ(answerer.Seen().size(), 1u);  // the question, answered OK
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "1");
    EXPECT_EQ(other.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
    EXPECT_EQ(other.Scalar("SELECT ultimo FROM ids"), "100000");
}

// A login the server lets hold one session only: Cancelar cannot open the
// second session it sends KILL QUERY from, so the window's session is closed
// under the statement. The wait ends all the same and the list is kept; the
// server runs the statement on until it ends. A write meanwhile cannot
// connect and says why; once the server has let go, the next one writes.
TEST_F(WindowWaiting, ALoginLimitedToOneSessionCancelsAndWritesOn) {
    // Under Wine the server ends the session as soon as the window's is
    // closed under its statement: there is no "meanwhile" to write in.
    bool serverLetsGoAtOnce = false;
#ifdef _WIN32
    serverLetsGoAtOnce = UnderWine();
#endif
    const std::string user = "one_" + db.Name().substr(db.Name().size() > 20 ? db.Name().size() - 20 : 0);
    db.Exec("CREATE USER '" + user + "'@'%' IDENTIFIED BY 'um' WITH MAX_USER_CONNECTIONS 1");
    db.Exec("GRANT ALL ON `" + db.Name() + "`.* TO '" + user + "'@'%'");
    form.edtLocalUser->setText(QString::fromStdString(user));
    form.EdtLocalPassword->setText(QStringLiteral("um"));
    const auto sessionsOfTheLogin = [&] {
        return db.Scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '" + user + "'");
    };

    QTest::mouseClick(form.btn1, Qt::LeftButton);
    ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);
    const QRect cell = form.DBGridEx1->visualRect(form.ds1->index(0, TGapTable::Qtde));
    {
        TableLock lock(db, "vendas");
        CancelOnceWaiting(db);
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        operatorHand.stop();
        ASSERT_EQ(seen.value(2), QStringLiteral("Cancelar"));
        ASSERT_EQ(form.DBGridEx1->model()->rowCount(), 1);  // the list kept
        if (!serverLetsGoAtOnce) {
            ASSERT_EQ(sessionsOfTheLogin(), "1");  // the statement still on the server

            ModalAnswerer answerer({QMessageBox::Ok});
            DoubleClick(form.DBGridEx1->viewport(), cell.center());
            ASSERT_EQ(answerer.Seen().size(), 1u);
            const SeenBox &box = answerer.Seen()[0];
            EXPECT_TRUE(box.text.contains(QStringLiteral("max_user_connections"))) << box.text.toStdString();
            EXPECT_TRUE(box.informativeText.contains(
                QStringLiteral("uma instrução cancelada (Cancelar) segue no servidor")))
                << box.informativeText.toStdString();
        }
    }
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "0");
    // The server ends the cancelled statement once it runs; then the login is free.
    for (int i = 0; i < 500 && sessionsOfTheLogin() != "0"; ++i) QTest::qWait(20);
    ASSERT_EQ(sessionsOfTheLogin(), "0");

    ModalAnswerer answerer({QMessageBox::Ok});
    DoubleClick(form.DBGridEx1->viewport(), cell.center());
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("Deseja gerar o ABS perdido?"));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "1");
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);
    db.Exec("DROP USER '" + user + "'@'%'");
}

TEST_F(WindowWaiting, TellsOncePerStationWithoutABoxWhenTheChainIndexIsMissing) {
    struct Case {
        const char *indexes;
        const char *change;  // to the station schema's
        bool told;
    };
    const Case cases[] = {
        {"chain index", "", false},
        {"nozzle index", "DROP KEY ix_vendas_bico, ADD KEY ix_vendas_idbico (idBico)", true},
        {"date index only", "DROP KEY ix_vendas_bico", true},
        {"primary key only", "DROP KEY ix_vendas_bico, DROP KEY ix_vendas_data", true},
        {"chain index under another name",
         "DROP KEY ix_vendas_bico, ADD KEY cadeia (idBico, encerranteFinal)", false},
    };
    ModalAnswerer answerer({QMessageBox::Ok});
    // The notice the analysis leaves above the list's line.
    const auto analyse = [this] {
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 1);  // the same list whatever the indexes
        return form.StatusLine->Notice();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.indexes);
        TestDatabase station;
        station.ExecFile("window_station.sql");
        if (*c.change) station.Exec(std::string("ALTER TABLE vendas ") + c.change);
        form.edtLocalDataBase->setText(QString::fromStdString(station.Name()));
        EXPECT_EQ(analyse(), c.told ? ChainIndexNotice::Text() : QString());
        if (c.told) {
            // The whole of it shows beside the button, the list's line below it.
            EXPECT_TRUE(form.StatusLine->text().startsWith(ChainIndexNotice::Text() + u'\n'));
            EXPECT_LE(form.StatusLine->heightForWidth(form.StatusLine->width()), form.StatusLine->height());
        }
        EXPECT_EQ(analyse(), QString());  // once per station and run
    }
    EXPECT_TRUE(answerer.Seen().empty());
}

}  // namespace
