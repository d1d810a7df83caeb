// The window's list while a sale is dated into its period during the
// analysis, at each point where the analysis's reads stand apart, under
// every set of indexes: the grid shows the one gap the station had, never
// one that no state of it had.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "audit/gap_table.h"
#include "dated_into_period.h"
#include "form_on_test_server.h"
#include "test_database.h"

namespace {

using namespace dated_into_period;

class WindowDatedMeanwhile : public ::testing::Test {
protected:
    void SetUp() override {
        db.Exec(kStation);
        ASSERT_TRUE(PointFormAtTestServer(form, db.Name()));
        form.ZConnection.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    }

    // Each row the grid shows, as "Bico: Encerrante Inicial -> Encerrante Final".
    QStringList Shown() const {
        QStringList rows;
        for (int r = 0; r < form.DBGridEx1->model()->rowCount(); ++r)
            rows << Cell(r, TGapTable::Bico) + QStringLiteral(": ") + Cell(r, TGapTable::EncerranteInicial) +
                        QStringLiteral(" -> ") + Cell(r, TGapTable::EncerranteFinal);
        return rows;
    }
    QString Cell(int row, int field) const { return form.ds1->index(row, field).data().toString(); }

    TestDatabase db;
    // The period the window starts with: February 2027.
    TForm1 form{[] { return QDate(2027, 2, 15); }};
};

TEST_F(WindowDatedMeanwhile, ASaleDatedIntoThePeriodMeanwhileShowsNoPhantom) {
    const QStringList theStations = {QStringLiteral("9: 110,00 -> 115,00")};
    ExpectNoPhantom(db, theStations, [&] {
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        return Shown();
    });
}

}  // namespace
