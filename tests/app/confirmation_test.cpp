// The generate command without a gap: a double-click on an empty grid.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "audit/gap_table.h"
#include "double_click.h"
#include "modal_answerer.h"

namespace {

class ConfirmationBox : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    TForm1 form{[] { return QDate(2018, 9, 20); }};
};

TEST_F(ConfirmationBox, AnEmptyGridAsksNothing) {
    // Made before the double-click, so that a modal box opened by it would be answered and
    // recorded instead of blocking the test.
    ModalAnswerer answerer({QMessageBox::Ok});
    const QPoint blank(100, form.DBGridEx1->viewport()->height() / 2);
    DoubleClick(form.DBGridEx1->viewport(), blank);
    // Runs the event loop for a moment, so that a box opened late would still be seen.
    QTest::qWait(50);
    EXPECT_TRUE(answerer.Seen().empty());
    // The double-click must neither connect nor leave an override cursor behind.
    EXPECT_FALSE(form.ZConnection.Connected());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
