// The demo end to end: the demo station database as the main-job script
// makes it, on the private server; the window pointed at it; the gaps of the
// current month listed; one of them double-clicked, confirmed and written.
// The demo's data and the window's clock stand on a day of their own, so
// that the test reads the same sales whatever day it runs on.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>

#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "audit/gap_table.h"
#include "form_on_test_server.h"
#include "modal_answerer.h"
#include "test_database.h"

namespace {

// The demo's "today": its sales run up to it, and the window starts with its month.
const QDate kDemoDay(2026, 12, 17);

// Runs the demo-database script against the test server, creating `database`.
QString RunDemoScript(const std::string &database) {
    const TestServer &server = TestServer::Get();
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QE_DEMO_DATABASE", QString::fromStdString(database));
    environment.insert("QE_DEMO_DATE", kDemoDay.toString(Qt::ISODate));
    environment.insert("MYSQL_PWD", QString::fromStdString(server.password));
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(QE_SOURCE_DIR "/scripts/demo-database.sh"),
                 {"--host=" + QString::fromStdString(server.host), "--port=" + QString::number(server.port),
                  "--user=" + QString::fromStdString(server.user)});
    EXPECT_TRUE(script.waitForFinished(120000));
    const QString output = QString::fromUtf8(script.readAll());
    EXPECT_EQ(script.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(script.exitCode(), 0) << output.toStdString();
    return output;
}

class DemoStation : public ::testing::Test {
protected:
    void SetUp() override {
        // The script creates the database itself; the helper only lends its name and drops it afterwards.
        db.Exec("DROP DATABASE " + db.Name());
        RunDemoScript(db.Name());
        ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
    }

    // Nozzle -> grid row, for the rows the grid shows now.
    std::map<int, int> RowsByNozzle() const {
        std::map<int, int> rows;
        for (int row = 0; row < form.ds1->rowCount(); ++row)
            rows[form.ds1->index(row, TGapTable::Bico).data().toInt()] = row;
        return rows;
    }

    QString Cell(int row, int column) const { return form.ds1->index(row, column).data().toString(); }

    std::string Table(const char *name) const { return db.Name() + "." + name; }

    TestDatabase db{false};
    TForm1 form{[] { return kDemoDay; }};
};

TEST_F(DemoStation, RunningTheScriptAgainChangesNothing) {
    const auto before = db.Scalar("SELECT CONCAT(COUNT(*), '/', MAX(idVenda)) FROM " + Table("vendas"));
    const QString output = RunDemoScript(db.Name());
    EXPECT_TRUE(output.contains("already exists")) << output.toStdString();
    EXPECT_EQ(db.Scalar("SELECT CONCAT(COUNT(*), '/', MAX(idVenda)) FROM " + Table("vendas")), before);
    // Every sale has its item 1.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM " + Table("vendas") + " v LEFT JOIN " + Table("itens_vendas") +
                        " i ON i.idVenda = v.idVenda AND i.idItem = 1 WHERE i.idVenda IS NULL"),
              "0");
}

TEST_F(DemoStation, AnalyzeListsTheMonthsGapsAndADoubleClickWritesOne) {
    ModalAnswerer answerer({QMessageBox::Ok});
    QTest::mouseClick(form.btn1, Qt::LeftButton);
    ASSERT_TRUE(answerer.Seen().empty()) << answerer.Seen()[0].text.toStdString();

    // The demo's gaps of this month; nozzle 9's break of exactly 0.05 is not
    // one, and nozzle 6's board swap is a discontinuity.
    std::map<int, int> rows = RowsByNozzle();
    EXPECT_EQ(form.ds1->rowCount(), 6);
    EXPECT_EQ((std::set<int>{1, 2, 5, 6, 8, 11}), [&] {
        std::set<int> nozzles;
        for (auto [nozzle, row] : rows) nozzles.insert(nozzle);
        return nozzles;
    }());
    ASSERT_TRUE(rows.count(2) && rows.count(6) && rows.count(8) && rows.count(11));
    for (auto [nozzle, row] : rows)
        EXPECT_EQ(form.FDMemTable1->Row(row).kind,
                  nozzle == 6 ? GapKind::Discontinuity : GapKind::LostFueling)
            << nozzle;
    EXPECT_EQ(Cell(rows[6], TGapTable::Qtde), "250.000,00");
    EXPECT_EQ(Cell(rows[2], TGapTable::Qtde), "12,34");
    EXPECT_EQ(Cell(rows[2], TGapTable::valUn), "6,290");
    EXPECT_TRUE(Cell(rows[2], TGapTable::EncerranteInicial).endsWith(",00"));
    // Readings x.004 and x.056 round to x.00 and x.06: the rounding makes this a gap.
    EXPECT_EQ(Cell(rows[8], TGapTable::Qtde), "0,06");
    // Across midnight, the later sale at exactly 00:00:00 shows its date alone.
    EXPECT_TRUE(QRegularExpression(R"(^\d\d/\d\d/\d{4} 23:41:17 - \d\d/\d\d/\d{4}$)")
                    .match(Cell(rows[11], TGapTable::Data))
                    .hasMatch())
        << Cell(rows[11], TGapTable::Data).toStdString();
    EXPECT_EQ(Cell(rows[11], TGapTable::Qtde), "45,80");

    // Double-click nozzle 2's gap and confirm.
    const std::string nextId = db.Scalar("SELECT ultimo + 1 FROM " + Table("ids")).value();
    const QRect cell = form.DBGridEx1->visualRect(form.ds1->index(rows[2], TGapTable::Data));
    // As a window system delivers it: a click, then the double-click.
    QTest::mouseClick(form.DBGridEx1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(form.DBGridEx1->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, "Deseja gerar o ABS perdido?");

    const auto written = db.Query(
        "SELECT v.idVenda, v.tipo, v.status, v.idBico, v.subtotal, v.vTotal, i.qtde, i.nome, i.valUn, "
        "v.encerranteFinal - v.encerranteInicial FROM " +
        Table("vendas") + " v JOIN " + Table("itens_vendas") +
        " i ON i.idVenda = v.idVenda WHERE v.tipo = 'ABS'");
    ASSERT_EQ(written.size(), 1u);
    const TestRow expected = {nextId,           "ABS",   "A",     "2", "77.62", "77.62", "12.340",
                              "Gasolina Comum", "6.290", "12.340"};
    EXPECT_EQ(written[0], expected);

    // Listed again: the written gap is gone, the others stay, the grid on its first row.
    rows = RowsByNozzle();
    EXPECT_EQ(form.ds1->rowCount(), 5);
    EXPECT_EQ(rows.count(2), 0u);
    EXPECT_EQ(form.DBGridEx1->currentIndex().row(), 0);
    EXPECT_EQ(answerer.Seen().size(), 1u);
}

}  // namespace
