/*
 * Runs a grid in a real window and checks both what it shows and what its table does in answer.
 * The fixture links a gap table to a data source and the source to the grid, so table changes
 * reach the screen through the source, while clicks and keys in the grid move or delete table
 * rows. Tests fill the table first, since a cell has a position only once its row exists, then
 * send input and compare RecNo with the grid's current index. Cell texts are read from the source;
 * the arrow and the empty-list line are judged from grabbed images.
 */
#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/grid_indicator.h"
#include "double_click.h"
#include "exports/grid_columns.h"
#include "gap_rows.h"
#include "modal_answerer.h"
#include "system_currency.h"

namespace {

// Expected currency texts are built with this separator instead of a typed space, so they follow
// the settings the tests run under.
const QString kCurrencySpace = SystemCurrencySpace();

// The grid as the window holds it: 922 x 625 over an open gap table.
class GridTest : public ::testing::Test {
protected:
    // The table is created before it is linked, and the grid is sized before it is shown. A failed
    // wait is fatal, so the test body is then skipped.
    void SetUp() override {
        table.CreateDataSet();
        source.SetDataSet(&table);
        grid.SetDataSource(&source);
        grid.resize(922, 625);
        grid.show();
        grid.activateWindow();
        // Focus checks need an active window: hasFocus() stays false in an inactive one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }

    // Adds to the rows already there, so a test that wants a fresh list empties the table first.
    // Pending events are then handled, so that layout is up to date before positions are read.
    void Fill(int rows) {
        AppendGaps(table, SomeGaps(rows));
        QApplication::processEvents();
    }

    // In the viewport's coordinates, so clicks must go to grid.viewport() and not to the grid. The
    // row must exist and the column must be shown, or the rectangle is empty.
    QPoint CellCentre(int row, int field) const { return grid.visualRect(source.index(row, field)).center(); }
    // Takes the logical column; the header accounts for moved sections and scrolling. Bico, first
    // on screen and 34 wide, gives x = 0 + 34 / 2 = 17.
    QPoint TitleCentre(int field) const {
        const QHeaderView *titles = grid.horizontalHeader();
        return {titles->sectionViewportPosition(field) + titles->sectionSize(field) / 2,
                titles->height() / 2};
    }
    QPoint IndicatorCentre(int row) const {
        const QHeaderView *rows = grid.verticalHeader();
        return {rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2};
    }
    QString Text(int row, int field) const { return source.index(row, field).data().toString(); }

    // Members are destroyed in reverse order: the grid goes first, then the source, then the
    // table, so neither pointer handed over in SetUp outlives its target.
    TGapTable table;
    TDataSource source;
    TDBGridEx grid;
};

TEST_F(GridTest, ShowsSevenColumnsWithTheirTitlesWidthsAndAlignments) {
    EXPECT_EQ(grid.verticalHeader()->width(), kIndicatorWidth);
    const QHeaderView *titles = grid.horizontalHeader();
    // Only the count is checked here; the two id columns stay in the model but hidden, and the
    // order on screen is compared further down.
    EXPECT_EQ(titles->count() - titles->hiddenSectionCount(), 7);
    EXPECT_TRUE(grid.isColumnHidden(TGapTable::idVendaAnterior));
    EXPECT_TRUE(grid.isColumnHidden(TGapTable::idVendaPosterior));

    struct Expected {
        int field;
        const char *title;
        int width;
        Qt::Alignment alignment;
    };
    const Expected expected[] = {
        {TGapTable::Bico, "Bico", 34, Qt::AlignRight},
        {TGapTable::Data, "Data", 266, Qt::AlignLeft},
        {TGapTable::EncerranteInicial, "EncerranteInicial", 115, Qt::AlignRight},
        {TGapTable::EncerranteFinal, "EncerranteFinal", 115, Qt::AlignRight},
        {TGapTable::Qtde, "Qtde", 115, Qt::AlignRight},
        {TGapTable::valUn, "Val. Un", 115, Qt::AlignRight},
        {TGapTable::Total, "Total", 115, Qt::AlignRight},
    };
    // One row is needed because the cell alignment below is read from row 0.
    Fill(1);
    QList<int> shownOrder;
    // Walks the sections by screen position and notes the logical column at each, so a moved
    // column would show up as a different order.
    for (int visual = 0; visual < titles->count(); ++visual)
        if (!titles->isSectionHidden(titles->logicalIndex(visual)))
            shownOrder << titles->logicalIndex(visual);
    QList<int> expectedOrder;
    for (const Expected &e : expected) expectedOrder << e.field;
    EXPECT_EQ(shownOrder, expectedOrder);
    for (const Expected &e : expected) {
        EXPECT_EQ(source.headerData(e.field, Qt::Horizontal).toString(), QString::fromLatin1(e.title));
        EXPECT_EQ(grid.columnWidth(e.field), e.width) << e.title;
        const auto alignment = source.index(0, e.field).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // The mask drops the vertical part, so a vertically centred cell still compares equal.
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, e.alignment) << e.title;
        // Titles are left-aligned in each column, even above right-aligned numbers.
        EXPECT_EQ(source.headerData(e.field, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignLeft);
    }

    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    // Editing is ruled out twice: the view has no edit trigger, and the model does not offer the
    // cell as editable.
    EXPECT_FALSE(source.flags(source.index(0, TGapTable::Data)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(grid.isSortingEnabled());
    EXPECT_TRUE(grid.showGrid());
    EXPECT_TRUE(titles->sectionsMovable());
    EXPECT_EQ(titles->sectionResizeMode(TGapTable::Data), QHeaderView::Interactive);
    // Several cells can be selected for a copy; a click or a key still selects one cell.
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectItems);
}

TEST_F(GridTest, ShowsTheValuesInTheRegionalFormats) {
    // The rows carry the two readings and the price, but neither quantity nor total: those are
    // derived. The second row has no price.
    AppendGaps(table,
               {{1, QStringLiteral("14/09/2018 17:10:41 - 14/09/2018"), 1000.0, 1012.34, 10, 11, 5.679},
                {12345, QStringLiteral("x"), 1234567.891, 1234568.391, 20, 21, std::nullopt}});
    EXPECT_EQ(Text(0, TGapTable::Bico), QStringLiteral("1"));
    EXPECT_EQ(Text(0, TGapTable::Data), QStringLiteral("14/09/2018 17:10:41 - 14/09/2018"));
    EXPECT_EQ(Text(0, TGapTable::EncerranteInicial), QStringLiteral("1.000,00"));
    EXPECT_EQ(Text(0, TGapTable::EncerranteFinal), QStringLiteral("1.012,34"));
    // 1012.34 - 1000.00 = 12.34.
    EXPECT_EQ(Text(0, TGapTable::Qtde), QStringLiteral("12,34"));
    EXPECT_EQ(Text(0, TGapTable::valUn), QStringLiteral("5,679"));
    // 12.34 x 5.679 = 70.07886, shown rounded to two decimals, while the unit price keeps three.
    EXPECT_EQ(Text(0, TGapTable::Total), "R$" + kCurrencySpace + "70,08");

    EXPECT_EQ(Text(1, TGapTable::Bico), QStringLiteral("12345"));
    EXPECT_EQ(Text(1, TGapTable::EncerranteInicial), QStringLiteral("1.234.567,89"));
    // The quantity needs no price: 1234568.391 - 1234567.891 = 0.5.
    EXPECT_EQ(Text(1, TGapTable::Qtde), QStringLiteral("0,50"));
    EXPECT_EQ(Text(1, TGapTable::valUn), QString());  // NULL: an empty cell
    EXPECT_EQ(Text(1, TGapTable::Total), QString());  // no price, no total: not R$ 0,00
}

TEST_F(GridTest, TheDataSourceIsASoundModel) {
    // Attached before the first row is added, so it follows the source's signals through each
    // change below.
    QAbstractItemModelTester tester(&source, QAbstractItemModelTester::FailureReportingMode::Warning);
    Fill(3);
    table.SetRecNo(1);
    table.Delete();
    // The table is emptied and refilled while its controls are disabled, so the source has to
    // catch up with the whole change once they are enabled.
    table.DisableControls();
    table.EmptyDataSet();
    AppendGaps(table, SomeGaps(2));
    table.EnableControls();
    EXPECT_EQ(source.rowCount(), 2);
    table.EmptyDataSet();
    EXPECT_EQ(source.rowCount(), 0);
}

TEST_F(GridTest, FollowsTheTablesCurrentRowAndAClickMakesARowCurrent) {
    Fill(4);
    // Record numbers count from 0 like the grid's rows, and the first row is current after filling
    // an empty table.
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(grid.Indicator()->MarkedRow(), 0);

    table.SetRecNo(2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.Indicator()->MarkedRow(), 2);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(3, TGapTable::Data));
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(grid.Indicator()->MarkedRow(), 3);

    QTest::mouseClick(grid.verticalHeader()->viewport(), Qt::LeftButton, {}, IndicatorCentre(1));
    EXPECT_EQ(table.RecNo(), 1);

    // A title click neither sorts nor moves the current row.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, TitleCentre(TGapTable::Bico));
    EXPECT_EQ(table.RecNo(), 1);
    // The first and last rows still hold nozzles 1 and 4, so the click has not reordered the list.
    EXPECT_EQ(Text(0, TGapTable::Bico), QStringLiteral("1"));
    EXPECT_EQ(Text(3, TGapTable::Bico), QStringLiteral("4"));

    // Keys move the table too; Tab stays in the grid and wraps to the next row.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(table.RecNo(), 2);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table.RecNo(), 3);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table.RecNo(), 0);
    // End alone stays in row 0 and goes to the last shown column, which sets up the Tab that must
    // wrap to row 1.
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.currentIndex().column(), static_cast<int>(TGapTable::Total));
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(grid.currentIndex().column(), static_cast<int>(TGapTable::Bico));
    EXPECT_TRUE(grid.hasFocus());

    // Refilling keeps the column layout.
    table.EmptyDataSet();
    Fill(2);
    EXPECT_EQ(grid.columnWidth(TGapTable::Data), 266);
    EXPECT_TRUE(grid.isColumnHidden(TGapTable::idVendaPosterior));
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

// Dark pixels in a row's indicator cell: the arrow.
int ArrowPixels(TDBGridEx &grid, int row) {
    // The image is of the indicator's viewport, so the section positions serve directly as its
    // pixel rows when the display scale is 1.
    const QHeaderView *indicator = grid.verticalHeader();
    const QImage image = grid.Indicator()->viewport()->grab().toImage();
    const int top = indicator->sectionViewportPosition(row);
    int dark = 0;
    // Leaves out a margin on each side so that lines along the cell's edges are not counted as
    // arrow. A pixel is dark when its grey value, from 0 to 255, is below 100.
    for (int y = top + 2; y < top + indicator->sectionSize(row) - 2; ++y)
        for (int x = 1; x < image.width() - 2; ++x) dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

TEST_F(GridTest, TheIndicatorDrawsAnArrowOnTheCurrentRowOnly) {
    Fill(3);
    table.SetRecNo(1);
    EXPECT_EQ(ArrowPixels(grid, 0), 0);
    // A handful of dark pixels is enough; the arrow's exact shape is left free.
    EXPECT_GT(ArrowPixels(grid, 1), 5);
    EXPECT_EQ(ArrowPixels(grid, 2), 0);
}

TEST_F(GridTest, DoubleClickAnywhereInTheClientAreaFiresOnce) {
    Fill(3);
    // The count runs on through the whole test, so each double click must raise it by exactly one.
    QSignalSpy fired(&grid, &TDBGridEx::DblClick);
    const QHeaderView *titles = grid.horizontalHeader();

    // On a data cell: the first click has made the row current.
    DoubleClick(grid.viewport(), CellCentre(2, TGapTable::Qtde));
    EXPECT_EQ(fired.count(), 1);
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_TRUE(grid.hasFocus());

    // On a row's indicator.
    DoubleClick(grid.verticalHeader()->viewport(), IndicatorCentre(1));
    EXPECT_EQ(fired.count(), 2);
    EXPECT_EQ(table.RecNo(), 1);

    // On a title, and on the border between two titles: the row stays.
    DoubleClick(titles->viewport(), TitleCentre(TGapTable::Data));
    EXPECT_EQ(fired.count(), 3);
    const int border =
        titles->sectionViewportPosition(TGapTable::Bico) + titles->sectionSize(TGapTable::Bico);
    DoubleClick(titles->viewport(), QPoint(border, titles->height() / 2));
    EXPECT_EQ(fired.count(), 4);
    // In Qt's table view a double click on a section border fits the column to its contents; here
    // the width must stay at 34.
    EXPECT_EQ(grid.columnWidth(TGapTable::Bico), 34);
    EXPECT_EQ(table.RecNo(), 1);

    // On the title row's cell above the indicator column (a disabled corner button).
    QWidget *corner = grid.childAt(grid.frameWidth() + 3, grid.frameWidth() + 3);
    // childAt finds whichever widget lies just inside the frame. The two assertions make sure it
    // is neither missing nor the cell area, which would test the wrong place.
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(corner, grid.viewport());
    DoubleClick(corner, QPoint(3, 3));
    EXPECT_EQ(fired.count(), 5);
    EXPECT_EQ(table.RecNo(), 1);

    // On the blank area below the last row.
    DoubleClick(grid.viewport(), QPoint(100, grid.viewport()->height() - 5));
    EXPECT_EQ(fired.count(), 6);
    EXPECT_EQ(table.RecNo(), 1);
}

TEST_F(GridTest, DoubleClickOnAScrollBarFiresNothing) {
    // Enough rows to overflow the 625-pixel height, so that the vertical scroll bar appears.
    Fill(80);
    QScrollBar *bar = grid.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QSignalSpy fired(&grid, &TDBGridEx::DblClick);
    DoubleClick(bar, QPoint(bar->width() / 2, bar->height() / 2));
    EXPECT_EQ(fired.count(), 0);
}

TEST_F(GridTest, CtrlDeleteRemovesTheCurrentRowAfterConfirmation) {
    Fill(3);
    table.SetRecNo(1);
    grid.setFocus();
    {
        // Holds one answer per box, in order: Cancel for the first key press, Escape for the
        // second. It must exist before the key that opens a box.
        ModalAnswerer answerer({QMessageBox::Cancel, ModalAnswerer::kEscape});
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(answerer.Seen().size(), 2u);
        const SeenBox &box = answerer.Seen()[0];
        EXPECT_EQ(box.title, QStringLiteral("Confirm"));
        EXPECT_EQ(box.text, QStringLiteral("Delete record?"));
        EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_EQ(box.defaultButton, QMessageBox::Ok);
        // Both refusals leave all three rows.
        EXPECT_EQ(table.RecordCount(), 3);
    }
    {
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(answerer.Seen().size(), 1u);
    }
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(source.rowCount(), 2);
    EXPECT_EQ(Text(0, TGapTable::Bico), QStringLiteral("1"));
    // Row 1 held nozzle 2, so nozzles 1 and 3 remain.
    EXPECT_EQ(Text(1, TGapTable::Bico), QStringLiteral("3"));
    // Whichever row the table makes current after the deletion, the grid must agree with it.
    EXPECT_EQ(grid.currentIndex().row(), table.RecNo());

    // Delete alone does nothing.
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(table.RecordCount(), 2);
}

TEST_F(GridTest, CtrlDeleteOnAnEmptyTableAsksNothing) {
    grid.setFocus();
    // The OK answer is there in case a box opens; an empty Seen() shows that none did.
    ModalAnswerer answerer({QMessageBox::Ok});
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(answerer.Seen().empty());
    EXPECT_TRUE(table.IsEmpty());
}

}  // namespace

namespace {

TEST_F(GridTest, TheEmptyListLineIsDrawnOnlyWhileTheGridHasNoRows) {
    const auto picture = [this] {
        grid.viewport()->repaint();
        return grid.viewport()->grab().toImage();
    };
    // The reference picture, taken with no rows and before a text is set; later pictures are
    // compared with it pixel by pixel.
    const QImage blank = picture();
    EXPECT_TRUE(grid.ShownEmptyListText().isEmpty());

    grid.SetEmptyListText(QStringLiteral("Nenhuma quebra no período."));
    EXPECT_EQ(grid.ShownEmptyListText(), QStringLiteral("Nenhuma quebra no período."));
    EXPECT_NE(picture(), blank);

    // With rows the line goes, and it comes back when they are gone.
    Fill(1);
    EXPECT_TRUE(grid.ShownEmptyListText().isEmpty());
    table.EmptyDataSet();
    QApplication::processEvents();
    EXPECT_EQ(grid.ShownEmptyListText(), QStringLiteral("Nenhuma quebra no período."));

    grid.SetEmptyListText(QString());
    // Clearing the text must bring back exactly the first picture, with no trace of the line.
    EXPECT_EQ(picture(), blank);
}

}  // namespace
