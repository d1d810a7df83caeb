// The window from the keyboard and for a screen reader, with real key
// presses: the way out of the grid, F5, the grid's menu from the keyboard,
// F1, the names a screen reader announces, a discontinuity told without
// colour, and the line under "Delete record?".
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

#include "app/data_source.h"
#include "app/date_time_picker.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "app/grid_indicator.h"
#include "app/spin_edit.h"
#include "audit/gap_table.h"
#include "gap_rows.h"
#include "modal_answerer.h"

namespace {

// Drives one shown, active TForm1 per test with synthetic mouse and key events, then checks what
// came of them: focus, the open popup, accessible texts, grabbed pixels or the message boxes that
// ModalAnswerer recorded. Tests about the list first call FillAndFocusTheGrid, which puts three
// rows straight into FDMemTable1, so no server is needed. Tests that analyse call PointAtNoServer
// instead and read the connection error as proof that the analysis started. Focus counts as inside
// a control when a descendant holds it, since a composite control may hand it to an inner widget.
bool HasFocusIn(const QWidget *control) {
    QWidget *focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

// Two lost fuelings around a board swap.
const std::vector<GapRow> kRowsWithADiscontinuity = {
    {1, QStringLiteral("03/09/2024 07:12:05 - 03/09/2024 07:40:51"), 1000.00, 1012.34, 10, 11, 5.679},
    {1, QStringLiteral("03/09/2024 08:00:00 - 03/09/2024 08:03:00"), 1030.34, 4030.34, 11, 12, 5.679,
     QStringLiteral("3.000,00 L em 3 minutos: mais do que um bico entrega (até 130 L por minuto).")},
    {2, QStringLiteral("04/09/2024 09:00:00 - 04/09/2024 09:30:00"), 500.00, 502.00, 20, 21, 6.19},
};

// googletest builds a new fixture for each test, so typed text, rows and open windows do not carry
// over from one test to the next.
class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        // QApplication::focusWidget() is null while the application has no active window, so the
        // focus checks depend on this wait. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void FillAndFocusTheGrid() {
        AppendGaps(*form.FDMemTable1, kRowsWithADiscontinuity);
        // Lets pending events run before CellCentre asks the view where the new rows lie.
        QApplication::processEvents();
        // The click goes to the viewport, which receives a scroll area's mouse events and whose
        // coordinates visualRect uses. It gives the grid the focus and picks row 0 as the starting
        // cell.
        QTest::mouseClick(form.DBGridEx1->viewport(), Qt::LeftButton, {}, CellCentre(0, TGapTable::Qtde));
        ASSERT_TRUE(HasFocusIn(form.DBGridEx1));
    }

    QPoint CellCentre(int row, int field) {
        return form.DBGridEx1->visualRect(form.ds1->index(row, field)).center();
    }

    // A server that refuses the connection: nothing listens on port 1.
    void PointAtNoServer() {
        form.edtLocalHostName->setText(QStringLiteral("127.0.0.1"));
        form.edtLocalPort->setText(QStringLiteral("1"));
    }

    // A fixed date, handed in as a function, keeps the form independent of the day the tests run.
    TForm1 form{[] { return QDate(2024, 9, 20); }};
};

TEST_F(WindowKeys, CtrlTabAndCtrlShiftTabLeaveTheGridWhereTabStaysInIt) {
    FillAndFocusTheGrid();
    QTest::keyClick(form.DBGridEx1, Qt::Key_Tab);
    EXPECT_TRUE(HasFocusIn(form.DBGridEx1));  // the layout's Tab: next column

    QTest::keyClick(form.DBGridEx1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(HasFocusIn(form.edtLocalHostName));  // after the grid, the first box

    // The Ctrl+Tab above left the focus in the host name box, so the way back has to start from
    // the grid again.
    form.DBGridEx1->setFocus(Qt::MouseFocusReason);
    // Qt reports Tab with Shift held as Key_Backtab, so both that key and the Shift modifier are
    // sent.
    QTest::keyClick(form.DBGridEx1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(HasFocusIn(form.dtp2));  // before the grid, the second date
}

TEST_F(WindowKeys, F5AnalysesFromAnyControlAsTheButtonDoes) {
    PointAtNoServer();
    for (QWidget *control : {static_cast<QWidget *>(form.edtLocalUser), static_cast<QWidget *>(form.se1)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The error box of the previous round may have taken the activation, so the form needs it
        // back before the next control can get the focus.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        control->setFocus(Qt::TabFocusReason);
        // Has to exist before the key press, so that it can answer a box that opens while the key
        // is being handled.
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::keyClick(control, Qt::Key_F5);
        // The analysis ran: it applied the boxes and failed to connect.
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_TRUE(answerer.Seen()[0].text.contains(QStringLiteral("127.0.0.1")))
            << answerer.Seen()[0].text.toStdString();
        // PointAtNoServer changes only the text boxes. These values reach ZConnection when F5
        // applies the boxes, with the port text "1" turned into a number.
        EXPECT_EQ(form.ZConnection.HostName, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(form.ZConnection.Port, 1);
    }
}

TEST_F(WindowKeys, F5TakesADateTypedSoFar) {
    PointAtNoServer();
    form.dtp1->setFocus(Qt::TabFocusReason);
    // The keys go to whichever widget holds the focus, which may be one inside the picker. F5
    // follows with no Tab between, so no focus change has committed the "07".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("07"));
    ModalAnswerer answerer({QMessageBox::Ok});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const QDate typed = form.dtp1->date();
    // The display format decides which section comes first, so "07" may land in the day or in the
    // month.
    EXPECT_TRUE(typed.day() == 7 || typed.month() == 7) << typed.toString().toStdString();
    EXPECT_EQ(form.ListHeading().period.FirstDay(), typed);  // the analysis was asked for that date
}

TEST_F(WindowKeys, ShiftF10AndTheMenuKeyOpenTheGridsMenuWithGerarAbsFirst) {
    FillAndFocusTheGrid();
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                         std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        SCOPED_TRACE(key);
        QTest::keyClick(form.DBGridEx1, key, modifiers);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // The popup must be the very menu that Exits owns, not merely one with the same entries.
        ASSERT_EQ(menu, form.Exits->Menu);
        QStringList texts;
        for (QAction *action : menu->actions())
            if (!action->isSeparator()) texts << action->text();
        EXPECT_EQ(texts,
                  (QStringList{QStringLiteral("Gerar ABS\u2026"),
                               QStringLiteral("Gravar ABS das selecionadas\u2026"),
                               QStringLiteral("Mostrar vendas ao redor\u2026"), QStringLiteral("Copiar"),
                               QStringLiteral("Exportar CSV\u2026"), QStringLiteral("Relatório PDF\u2026")}));
        // Over the current row.
        const QRect row = form.DBGridEx1->visualRect(form.DBGridEx1->currentIndex());
        // The menu's position is in screen coordinates, so the current cell's rectangle is mapped
        // there too. It is then widened by its own size on each side: a cell of 100 by 20 accepts
        // an area of 300 by 60, which leaves room for the menu to open beside it.
        EXPECT_TRUE(QRect(form.DBGridEx1->viewport()->mapToGlobal(row.topLeft()), row.size())
                        .adjusted(-row.width(), -row.height(), row.width(), row.height())
                        .contains(menu->pos()))
            << menu->pos().x() << "," << menu->pos().y();
        // Closes the popup so that the next round's key reaches the grid.
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    // No key on the grid itself generates: Enter and Space write nothing.
    ModalAnswerer answerer({QMessageBox::Cancel});
    // Had either key opened a box, the answerer would have cancelled and recorded it, and the
    // check below would fail.
    QTest::keyClick(form.DBGridEx1, Qt::Key_Return);
    QTest::keyClick(form.DBGridEx1, Qt::Key_Space);
    EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(WindowKeys, EveryBoxBothDatesAndTheGridHaveDistinctNames) {
    const QList<std::pair<QWidget *, QString>> expected{
        {form.edtLocalHostName, QStringLiteral("Host Name")},
        {form.edtLocalDataBase, QStringLiteral("Data Base")},
        {form.edtLocalPort, QStringLiteral("Port")},
        {form.edtLocalUser, QStringLiteral("User")},
        {form.EdtLocalPassword, QStringLiteral("Password")},
        {form.dtp1, QStringLiteral("Data")},
        {form.dtp2, QStringLiteral("Data final")},
        {form.se1, QStringLiteral("Bico")},
        {form.btn1, QStringLiteral("Analisar Quebrar")},
        {form.DBGridEx1, QStringLiteral("Quebras de encerrante")},
    };
    QSet<QString> names;
    for (const auto &[control, name] : expected) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr) << name.toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
        names << accessible->text(QAccessible::Name);
    }
    // A set drops duplicates: if two of the ten controls shared a name, it would hold nine and the
    // sizes would differ.
    EXPECT_EQ(names.size(), expected.size());
}

// The indicator cell of a row, grabbed while the row is selected, in grey-scale.
QImage GreyIndicatorOf(TForm1 &form, int row) {
    QTest::mouseClick(form.DBGridEx1->viewport(), Qt::LeftButton, {},
                      form.DBGridEx1->visualRect(form.ds1->index(row, TGapTable::Data)).center());
    QApplication::processEvents();
    GridIndicator *indicator = form.DBGridEx1->Indicator();
    // The row's strip of the header: full width, with its top and height taken from the section,
    // in the viewport coordinates that grab expects.
    const QRect cell(0, indicator->sectionViewportPosition(row), indicator->width(),
                     indicator->sectionSize(row));
    return indicator->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_Grayscale8);
}

// Counts pixels darker than 96 on the 0 to 255 scale: 95 counts, 96 does not.
int DarkPixels(const QImage &grey) {
    int dark = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) dark += qGray(grey.pixel(x, y)) < 96;
    return dark;
}

TEST_F(WindowKeys, ADiscontinuityIsMarkedBesideItsRowInGreyAndToAScreenReader) {
    FillAndFocusTheGrid();
    // Each row selected in turn: only the discontinuity's indicator holds more
    // than the current-row arrow.
    const int arrowOnly = DarkPixels(GreyIndicatorOf(form, 0));
    const int arrowAndMark = DarkPixels(GreyIndicatorOf(form, 1));
    // Rows 0 and 2 are both lost fuelings, so equal counts show that the extra pixels come from
    // the row's kind and not from its position.
    EXPECT_EQ(DarkPixels(GreyIndicatorOf(form, 2)), arrowOnly);
    // Without this, blank grabs would pass the equality above as 0 against 0.
    EXPECT_GT(arrowOnly, 0);
    // The margin of 6 asks for a visible mark: with 20 dark pixels for the arrow, the marked row
    // needs at least 26.
    EXPECT_GE(arrowAndMark, arrowOnly + 6) << arrowOnly << " " << arrowAndMark;
    // Row 2 was clicked last. Its selection confirms that the grabs were of selected rows.
    EXPECT_TRUE(form.DBGridEx1->selectionModel()->isSelected(form.ds1->index(2, TGapTable::Data)));

    // The kind, in what a screen reader reads of a cell and of the row.
    for (int row = 0; row < 3; ++row) {
        const QString text = form.ds1->index(row, TGapTable::Qtde).data(Qt::AccessibleTextRole).toString();
        SCOPED_TRACE(text.toStdString());
        // Compared with row == 1, so the word must appear on the discontinuity and must be absent
        // from the other two rows.
        EXPECT_EQ(text.contains(QStringLiteral("Descontinuidade")), row == 1);
        EXPECT_EQ(form.ds1->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString(),
                  row == 1 ? QStringLiteral("Descontinuidade") : QStringLiteral("Abastecimento perdido"));
    }
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(form.DBGridEx1);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->tableInterface(), nullptr);
    // Reads the same cell through the grid's accessible table, the route a screen reader takes,
    // rather than from the model.
    QAccessibleInterface *cell = grid->tableInterface()->cellAt(1, TGapTable::Qtde);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->text(QAccessible::Name).contains(QStringLiteral("Descontinuidade")))
        << cell->text(QAccessible::Name).toStdString();
}

TEST_F(WindowKeys, DeleteRecordAddsThatNothingLeavesTheDatabase) {
    FillAndFocusTheGrid();
    ModalAnswerer answerer({QMessageBox::Cancel});
    QTest::keyClick(form.DBGridEx1, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("Delete record?"));
    EXPECT_EQ(answerer.Seen()[0].informativeText,
              QStringLiteral("A linha sai só desta lista: nada é apagado do banco de dados."));
    // The box was answered with Cancel, so all three rows must still be in the list.
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 3);
}

TEST_F(WindowKeys, F1ShowsTheOperatorsGuideInPortugueseRenderedFromMarkdown) {
    QTest::keyClick(form.edtLocalHostName, Qt::Key_F1);
    auto *help = form.findChild<QDialog *>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // Not modal, so the form can still be used, and can take a second F1, while the guide is open.
    EXPECT_FALSE(help->isModal());
    auto *text = help->findChild<QTextBrowser *>();
    ASSERT_NE(text, nullptr);
    const QString shown = text->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("quebra-encerrante: guia do operador")))
        << shown.left(80).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Listar as quebras")));
    EXPECT_FALSE(shown.contains(QStringLiteral("## ")));  // headings rendered, not shown as marks
    // Again: the same window, not a second one.
    form.activateWindow();
    QTest::keyClick(form.edtLocalHostName, Qt::Key_F1);
    // findChildren also counts hidden windows, so a second guide would be noticed even if it were
    // not on screen.
    EXPECT_EQ(form.findChildren<QDialog *>(QStringLiteral("HelpWindow")).size(), 1);
    help->close();
}

}  // namespace
