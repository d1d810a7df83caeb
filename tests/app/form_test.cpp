/*
 * Builds the real main window, drives it with simulated clicks and key presses, then reads back
 * its controls, its table and the message boxes it raised. Most tests take the fixture's form,
 * shown, active and with a clock fixed on 17/02/2024; the others build a form with their own
 * clock, or none at all. Where a step opens a modal box, a ModalAnswerer is made beforehand with
 * the button to press, because the click or key press does not return until the box is closed;
 * Seen() then tells what was shown. The analysis is run only into its error paths, and tests that
 * need a list append rows straight to the form's table.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "app/chain_index_notice.h"
#include "app/data_source.h"
#include "app/date_time_picker.h"
#include "app/db_grid_ex.h"
#include "app/form1.h"
#include "app/list_status_line.h"
#include "app/qt_translations.h"
#include "app/spin_edit.h"
#include "audit/gap_table.h"
#include "config-quebra-encerrante.h"
#include "default_password.h"
#include "gap_rows.h"
#include "modal_answerer.h"

namespace {

// A clock that gives the same day at every call, so what the form derives from today does not
// change with the day the tests run. The three numbers are captured by copy because the closure
// outlives this call.
TForm1::Clock Today(int year, int month, int day) {
    return [=] { return QDate(year, month, day); };
}

// Looks a control up by its object name at any depth below the form. With the default T any kind
// of widget matches; a narrower T also checks the kind.
template <typename T = QWidget>
T *Find(const QWidget &form, const char *name) {
    // A miss is recorded with the name and the null goes back to the caller: ASSERT_NE cannot be
    // used in a function that returns a value.
    T *widget = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Also true when the focus sits in a widget inside the control, since a control made of several
// widgets may hand the focus to an inner one. False when nothing in the application has the focus.
bool HasFocusIn(const QWidget *control) {
    QWidget *focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

// Gives each test a form of its own, so text typed or rows added in one test do not reach the
// next.
class ShownForm : public ::testing::Test {
protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        // Until the window is active QApplication::focusWidget() can be null, and the focus and
        // key tests would fail for no fault of the form. A failed ASSERT here keeps the test body
        // from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // A day in the middle of a leap year's February: the pickers must work out both ends of the
    // month, 01/02/2024 and 29/02/2024.
    TForm1 form{Today(2024, 2, 17)};
};

TEST_F(ShownForm, IsAFixedWindowWithOnlyTheSystemMenuAndCloseButtons) {
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Analisar quebra de Encerrante ABS"));
    EXPECT_EQ(form.size(), QSize(922, 720));
    // Minimum and maximum equal to the size leave the user nothing to resize.
    EXPECT_EQ(form.minimumSize(), QSize(922, 720));
    EXPECT_EQ(form.maximumSize(), QSize(922, 720));

    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    // The window's background has the same colour as a button's face, and the form paints it
    // itself.
    EXPECT_EQ(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    EXPECT_TRUE(form.autoFillBackground());

    const QList<QSize> iconSizes = form.windowIcon().availableSizes();
    for (int size : {16, 24, 32, 48, 256}) EXPECT_TRUE(iconSizes.contains(QSize(size, size))) << size;
}

TEST_F(ShownForm, ControlsStandWhereTheLayoutPutsThemWithTheirStartTexts) {
    // Expected place and start text of one control; the text is UTF-8.
    struct Control {
        const char *name;
        QRect geometry;  // an empty size: a label sized to its text
        const char *text;
    };
    // Must outlive the table below, which keeps a bare pointer into its bytes.
    const QByteArray password = ExpectedDefaultPassword();
    // The rectangles fit together: the group box's 95 rows and the grid's 625 fill the form's 720,
    // both at the full width of 922.
    const Control controls[] = {
        {"GroupBox1", {0, 0, 922, 95}, "Servidor Local"},
        {"Label8", {5, 14, 0, 0}, "Host Name"},
        {"edtLocalHostName", {5, 29, 306, 24}, "localhost"},
        {"Label7", {317, 14, 0, 0}, "Data Base"},
        {"edtLocalDataBase", {317, 29, 150, 24}, "velq_posto"},
        {"Label10", {473, 14, 0, 0}, "Port"},
        {"edtLocalPort", {473, 29, 150, 24}, "3306"},
        {"Label11", {629, 14, 0, 0}, "User"},
        {"edtLocalUser", {629, 29, 150, 24}, "root"},
        {"Label9", {785, 14, 0, 0}, "Password"},
        {"EdtLocalPassword", {785, 29, 134, 24}, password.constData()},
        {"lbl1", {165, 54, 0, 0}, "Data"},
        {"dtp1", {165, 68, 106, 24}, "01/02/2024"},
        {"dtp2", {277, 68, 106, 24}, "29/02/2024"},
        {"lbl2", {389, 54, 0, 0}, "Bico"},
        {"se1", {389, 68, 63, 26}, "0"},
        {"btn1", {455, 63, 191, 30}, "Analisar Quebrar"},
        {"DBGridEx1", {0, 95, 922, 625}, ""},
    };
    for (const Control &c : controls) {
        QWidget *widget = Find(form, c.name);
        // Find has already recorded the failure; going on lets the remaining controls be checked
        // in the same run.
        if (!widget) continue;
        EXPECT_TRUE(widget->isVisible()) << c.name;
        // A QRect without width or height is empty but still holds its corner, so a label's
        // position is checked exactly and its size against its own hint, which depends on the
        // font.
        if (c.geometry.isEmpty()) {
            EXPECT_EQ(widget->pos(), c.geometry.topLeft()) << c.name;
            EXPECT_EQ(widget->size(), widget->sizeHint()) << c.name;
        } else {
            EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
        }
        // Stays empty for a control of none of the kinds below, which is what the grid's row
        // expects.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            text = edit->text();
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            text = box->title();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            text = spin->text();
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            text = button->text();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
    }
    // The loop compares decoded text, where a byte that is not valid UTF-8 would turn into the
    // same replacement character on both sides and pass. Encoding back to bytes shows such a loss.
    EXPECT_EQ(form.EdtLocalPassword->text().toUtf8(), password);  // byte for byte
    EXPECT_EQ(form.EdtLocalPassword->echoMode(), QLineEdit::Password);
    // The edit boxes take any length of text.
    const QString longText(40000, QLatin1Char('x'));
    for (QLineEdit *edit : {form.edtLocalHostName, form.edtLocalDataBase, form.edtLocalPort,
                            form.edtLocalUser, form.EdtLocalPassword}) {
        edit->clear();
        // A QLineEdit holds 32767 characters by default and insert() cuts what goes beyond, so
        // 40000 come back whole only if the form raised the limit.
        edit->insert(longText);
        EXPECT_EQ(edit->text().size(), longText.size()) << edit->objectName().toStdString();
    }
    EXPECT_EQ(form.findChild<TDataSource *>(QStringLiteral("ds1")), form.ds1);
    EXPECT_EQ(form.findChild<TGapTable *>(QStringLiteral("FDMemTable1")), form.FDMemTable1);
    // The grid reads the data source and the data source reads the table; through this chain rows
    // appended to FDMemTable1 show up in the grid.
    EXPECT_EQ(form.DBGridEx1->DataSource(), form.ds1);
    EXPECT_EQ(form.ds1->DataSet(), form.FDMemTable1);
}

// The line that says what the list is stands in the group box's free space
// right of the button, moves no control, is drawn in the window's font and
// never draws more lines than its space holds: a notice above a long list
// line takes one line, the list line what it adds up to, each cut with "…"
// where it does not fit; the whole text stays its tooltip.
TEST_F(ShownForm, TheListLineFitsBesideTheButton) {
    EXPECT_EQ(form.StatusLine->parentWidget(), form.GroupBox1);
    const QRect line = form.StatusLine->geometry();
    // QRect's right() is the last column inside the rectangle, so the first free one is right() +
    // 1. For the same reason the limits below are the box's width and height less 1.
    EXPECT_GE(line.left(), form.btn1->geometry().right() + 1);
    EXPECT_LE(line.right(), form.GroupBox1->width() - 1);
    EXPECT_LE(line.bottom(), form.GroupBox1->height() - 1);
    for (QWidget *above :
         {static_cast<QWidget *>(form.edtLocalUser), static_cast<QWidget *>(form.EdtLocalPassword)})
        EXPECT_FALSE(line.intersects(above->geometry())) << above->objectName().toStdString();
    EXPECT_EQ(form.StatusLine->focusPolicy(), Qt::NoFocus);
    // QFontInfo tells the font really used, after any substitution, not the one asked for.
    EXPECT_EQ(QFontInfo(form.StatusLine->font()).pixelSize(), QFontInfo(form.font()).pixelSize());
    const QFontMetrics metrics(form.StatusLine->font());
    // Whole lines only: a height of 40 with a spacing of 16 holds 2, and the 8 pixels left over do
    // not count.
    const int holds = line.height() / metrics.lineSpacing();
    // With fewer than two lines a notice and the list's sums could not both be in sight.
    ASSERT_GE(holds, 2);
    EXPECT_EQ(form.StatusLine->LinesItHolds(), holds);

    // Long names, a long address and large sums, so that the text has to be cut or wrapped.
    const QString longList = QStringLiteral(
        "velq_posto_filial em 192.168.100.200, 01/12/2026 a 31/12/2026, todos os bicos: 12.992 "
        "abastecimentos perdidos, 12.345,67 L, R$ 78.901,23; 12 descontinuidades. 3 linhas tiradas da "
        "lista.");
    struct Case {
        const char *what;
        QString notice;
    } const cases[] = {
        {"no notice", QString()},
        {"a sale written", QStringLiteral("Venda 1234567 gravada: 1.234,56 L, R$ 7.890,12.")},
        {"the index notice", ChainIndexNotice::Text()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The list line goes first because showing one takes away the notice before it; the other
        // way round the notice would be gone before it is checked.
        form.StatusLine->ShowListLine(longList);
        if (!c.notice.isEmpty()) form.StatusLine->ShowNotice(c.notice);
        const QStringList shown = form.StatusLine->ShownLines();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_LE(shown.size(), holds);
        EXPECT_LE(form.StatusLine->heightForWidth(line.width()), line.height());
        for (const QString &text : shown)
            EXPECT_LE(metrics.horizontalAdvance(text), line.width()) << text.toStdString();
        // The notice first, then what the list adds up to.
        if (!c.notice.isEmpty()) {
            // The last character may be the "…" of a cut line, so it is dropped before comparing;
            // what remains must open the notice whether the line was cut or not.
            EXPECT_TRUE(c.notice.startsWith(shown.first().chopped(1))) << shown.first().toStdString();
        }
        // What the list adds up to is always in sight.
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString &text) {
            // The count must open a drawn line, so a cut at the end of that line does not reach
            // it.
            return text.startsWith(QStringLiteral("12.992 abast"));
        })) << shown.join(u'|').toStdString();
        // Text that does not fit ends its line in "…".
        if (c.notice == ChainIndexNotice::Text()) {
            EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString &text) {
                return text.endsWith(QChar(0x2026));
            })) << shown.join(u'|').toStdString();
        }
        // The tooltip keeps both texts uncut, the notice on its own line above the list line.
        EXPECT_EQ(form.StatusLine->toolTip(), c.notice.isEmpty() ? longList : c.notice + u'\n' + longList);
    }

    // A short list line is drawn whole; the next list line takes the notice away.
    form.StatusLine->ShowListLine(
        QStringLiteral("velq_posto em localhost, 01/12/2026 a 31/12/2026, bico 3: nenhuma quebra."));
    // The last case left the index notice standing, so a text equal to the list line alone proves
    // that it went.
    EXPECT_EQ(form.StatusLine->text(),
              QStringLiteral("velq_posto em localhost, 01/12/2026 a 31/12/2026, bico 3: nenhuma quebra."));
    // Lines wrapped at spaces give the text back when joined with spaces; a cut line would not.
    EXPECT_EQ(form.StatusLine->ShownLines().join(u' '), form.StatusLine->text());
}

TEST_F(ShownForm, UsesTahomaWithBoldSmallConnectionLabels) {
    for (const char *name :
         {"GroupBox1", "lbl1", "lbl2", "edtLocalHostName", "dtp1", "se1", "btn1", "DBGridEx1"}) {
        // The resolved font is compared, so on a machine without Tahoma the substitute's name
        // fails here.
        const QFontInfo font(Find(form, name)->font());
        EXPECT_EQ(font.family(), QStringLiteral("Tahoma")) << name;
        EXPECT_EQ(font.pixelSize(), 13) << name;
        EXPECT_FALSE(font.bold()) << name;
    }
    for (const char *name : {"Label7", "Label8", "Label9", "Label10", "Label11"}) {
        const QFontInfo font(Find(form, name)->font());
        EXPECT_EQ(font.family(), QStringLiteral("Tahoma")) << name;
        EXPECT_EQ(font.pixelSize(), 11) << name;
        EXPECT_TRUE(font.bold()) << name;
    }
    // The column header is a widget with a font of its own, so the grid's font above does not
    // vouch for it.
    EXPECT_EQ(QFontInfo(form.DBGridEx1->horizontalHeader()->font()).pixelSize(), 13);
}

TEST_F(ShownForm, HostNameHasTheFocusAndTabRunsInTheLayoutsOrderIntoTheGrid) {
    EXPECT_TRUE(HasFocusIn(form.edtLocalHostName));
    // The order is not the one on screen: dtp2 stands right beside dtp1 but comes after the
    // button. The grid is listed twice so that a second Tab inside it is checked too.
    const QList<QWidget *> order{form.edtLocalHostName,
                                 form.edtLocalDataBase,
                                 form.edtLocalPort,
                                 form.edtLocalUser,
                                 form.EdtLocalPassword,
                                 form.dtp1,
                                 form.se1,
                                 form.btn1,
                                 form.dtp2,
                                 form.DBGridEx1,
                                 form.DBGridEx1};
    // In the grid, Tab moves between its columns and keeps the focus there.
    for (qsizetype i = 1; i < order.size(); ++i) {
        // The key goes to whatever holds the focus now, which may be a widget inside the control
        // named in the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(HasFocusIn(order[i])) << "step " << i << ": " << order[i]->objectName().toStdString();
    }
    for (QWidget *label : form.findChildren<QLabel *>())
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << label->objectName().toStdString();
}

TEST_F(ShownForm, FormCreateBuildsTheConnectionStatementsAndAnEmptyTable) {
    // "libmysql55.so" on Linux, "libmysql55.dll" on Windows.
    EXPECT_EQ(form.ZConnection.LibraryLocation,
              QCoreApplication::applicationDirPath() + "/" + QStringLiteral(QE_CLIENT_LIBRARY_NAME));
    // These three stop the test on a null, because the lines below dereference the statements.
    ASSERT_NE(form.zqIdStatement(), nullptr);
    ASSERT_NE(form.zqVendasStatement(), nullptr);
    ASSERT_NE(form.zqItensStatement(), nullptr);
    EXPECT_EQ(form.zqIdStatement()->SQL().Text(), QStringLiteral("SELECT @idVenda:= getId(\"vendas\")\r\n"));
    EXPECT_EQ(form.zqVendasStatement()->SQL().Count(), 14);
    EXPECT_EQ(form.zqItensStatement()->SQL().Count(), 18);

    // Open but without rows: the table takes rows before any analysis has run, and other tests
    // here rely on that.
    EXPECT_TRUE(form.FDMemTable1->Active());
    EXPECT_TRUE(form.FDMemTable1->IsEmpty());
    EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 0);
    EXPECT_TRUE(form.DBGridEx1->horizontalHeader()->isVisible());
    // Building the form sets the connection up but does not open it.
    EXPECT_FALSE(form.ZConnection.Connected());
    EXPECT_TRUE(form.DBGridEx1->ShownEmptyListText().isEmpty());  // no analysis yet, no answer
}

// Covers the first and last day of a month, February in a leap and in a common year, and December,
// where the next month lies in another year.
TEST(FormCreate, PutsTheCurrentMonthInThePickers) {
    struct Case {
        QDate today;
        QDate first;
        QDate last;
    };
    const Case cases[] = {
        {QDate(2024, 2, 1), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2024, 2, 29), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2023, 2, 14), QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {QDate(2023, 12, 31), QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {QDate(2025, 4, 30), QDate(2025, 4, 1), QDate(2025, 4, 30)},
    };
    for (const Case &c : cases) {
        // The clock holds a reference to the loop's case, which is valid because the form is
        // destroyed at the end of the same turn.
        TForm1 form([&] { return c.today; });
        EXPECT_EQ(form.dtp1->DateTime(), EncodeDate(c.first)) << c.today.toString().toStdString();
        // Date and time are added as one value, so the period reaches the last millisecond of its
        // last day and sales made during that day fall within it.
        EXPECT_EQ(form.dtp2->DateTime(), EncodeDate(c.last) + EncodeTime(QTime(23, 59, 59, 999)))
            << c.today.toString().toStdString();

        // Picking other days keeps 00:00:00 and 23:59:59.999.
        form.dtp1->setDate(QDate(2020, 1, 5));
        form.dtp2->setDate(QDate(2020, 1, 6));
        EXPECT_EQ(TimeOf(form.dtp1->DateTime()), QTime(0, 0));
        EXPECT_EQ(TimeOf(form.dtp2->DateTime()), QTime(23, 59, 59, 999));
        EXPECT_EQ(DateOf(form.dtp2->DateTime()), QDate(2020, 1, 6));
    }
}

TEST(FormCreate, AnErrorIsShownAndTheWindowStillOpens) {
    // Has to exist before the form, since the box opens while the form is being constructed.
    ModalAnswerer answerer({QMessageBox::Ok});
    TForm1 form([]() -> QDate { throw Exception("Relógio indisponível"); });

    ASSERT_EQ(answerer.Seen().size(), 1u);
    // The exception's message has no full stop; the box adds it.
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("Relógio indisponível."));
    EXPECT_EQ(answerer.Seen()[0].title, QStringLiteral("app_tests"));
    EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Critical);
    // The remaining steps were skipped.
    EXPECT_EQ(form.zqIdStatement(), nullptr);
    EXPECT_TRUE(form.ZConnection.LibraryLocation.isEmpty());

    form.show();
    // Being exposed is enough here, as nothing in this test needs the focus.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The boxes' start texts do not depend on the steps that were skipped.
    EXPECT_EQ(form.edtLocalHostName->text(), QStringLiteral("localhost"));
}

// A server that refuses the connection: nothing listens on port 1.
void PointAtNoServer(TForm1 &form) {
    // An address rather than "localhost", which the MySQL client library on Unix takes to mean its
    // socket file, ignoring the port. It also differs from the start text, so a test can tell
    // whether the boxes were applied to the connection.
    form.edtLocalHostName->setText(QStringLiteral("127.0.0.1"));
    form.edtLocalPort->setText(QStringLiteral("1"));
}

TEST_F(ShownForm, AFailedAnalysisShowsTheErrorWithTheDefaultCursorBack) {
    PointAtNoServer(form);
    ModalAnswerer answerer({QMessageBox::Ok});
    // Returns after the analysis has failed and its box has been answered, so the checks below see
    // the final state.
    QTest::mouseClick(form.btn1, Qt::LeftButton);

    ASSERT_EQ(answerer.Seen().size(), 1u);
    const SeenBox &box = answerer.Seen()[0];
    EXPECT_EQ(box.title, QStringLiteral("app_tests"));  // the application title, not the caption
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(box.text.contains(QStringLiteral("127.0.0.1"))) << box.text.toStdString();
    // A null override cursor means that any wait cursor set during the command was taken off on
    // the error path too.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form.FDMemTable1->IsEmpty());
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(ShownForm, EnterPressesTheButtonOnlyWhileItHasTheFocus) {
    PointAtNoServer(form);
    ModalAnswerer answerer({QMessageBox::Ok});
    form.edtLocalUser->setFocus();
    QTest::keyClick(form.edtLocalUser, Qt::Key_Return);
    // No box means that no analysis started: against this server it would have ended in an error.
    EXPECT_TRUE(answerer.Seen().empty());

    form.btn1->setFocus();
    QTest::keyClick(form.btn1, Qt::Key_Return);
    // One more box for each press shows that the key started the analysis exactly once.
    EXPECT_EQ(answerer.Seen().size(), 1u);
    QTest::keyClick(form.btn1, Qt::Key_Space);
    EXPECT_EQ(answerer.Seen().size(), 2u);
}

// Types over the Port box's text with real key presses (nothing when empty).
void TypePort(TForm1 &form, const QString &text) {
    // Key presses pass through whatever limits the box puts on typing, which setText() would
    // bypass.
    form.edtLocalPort->setFocus();
    form.edtLocalPort->selectAll();
    // Removes the selection by itself: with an empty text keyClicks() presses nothing and the old
    // port would stay.
    QTest::keyClick(form.edtLocalPort, Qt::Key_Delete);
    QTest::keyClicks(form.edtLocalPort, text);
    ASSERT_EQ(form.edtLocalPort->text(), text);
}

TEST_F(ShownForm, APortThatIsNoWholeNumberFrom1To65535IsRefusedBeforeAnythingConnects) {
    // A list already shown stays as it is; had the command connected (to
    // nothing here), the box would tell the connection's error instead.
    AppendGaps(*form.FDMemTable1, SomeGaps(2));
    PointAtNoServer(form);
    // A leading blank, trailing letters, a number too large for 32 bits, a sign, and the values
    // just outside both ends of the range, 0 and 65536.
    for (const char *text : {" 3407", "3407abc", "99999999999", "-1", "0", "65536"}) {
        SCOPED_TRACE(text);
        TypePort(form, QString::fromUtf8(text));
        // Made anew for each text, so that Seen() counts this click's boxes alone.
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);

        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text,
                  QStringLiteral("Port: %1 não é uma porta válida; use um número de 1 a 65535.")
                      .arg(QString::fromUtf8(text)));
        EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Critical);
        EXPECT_FALSE(form.ZConnection.Connected());
        EXPECT_EQ(form.ZConnection.HostName, QStringLiteral("localhost"));  // nothing applied
        // The two rows appended at the start are still listed after every refusal.
        EXPECT_EQ(form.DBGridEx1->model()->rowCount(), 2);
        EXPECT_TRUE(form.DBGridEx1->ShownEmptyListText().isEmpty());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ShownForm, AnEmptyPortBoxConnectsToPort3306) {
    PointAtNoServer(form);
    // A user no server knows: whatever listens on 3306 here refuses it.
    form.edtLocalUser->setText(QStringLiteral("ninguem_quebra_encerrante"));
    // Takes out the 1 that PointAtNoServer put there.
    TypePort(form, QString());
    ModalAnswerer answerer({QMessageBox::Ok});
    QTest::mouseClick(form.btn1, Qt::LeftButton);

    ASSERT_EQ(answerer.Seen().size(), 1u);
    // Some error is expected, but from the connection or the login: an empty box must not be
    // refused as an invalid port.
    EXPECT_FALSE(answerer.Seen()[0].text.startsWith(QStringLiteral("Port:")))
        << answerer.Seen()[0].text.toStdString();
    // Unlike after a refused port, the boxes' values have reached the connection.
    EXPECT_EQ(form.ZConnection.HostName, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form.ZConnection.Port, 3306);
    EXPECT_FALSE(form.ZConnection.Connected());
}

// Qt's own texts in the user's language, as the program loads them at
// start; the system's own texts stay as they are.
TEST_F(ShownForm, UnderBrazilianSettingsTheBoxesButtonsReadOkAndCancelar) {
    // A condition on the environment: the tests have to run under Brazilian settings, or the texts
    // checked below mean nothing.
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("pt_BR"));
    AppendGaps(*form.FDMemTable1, SomeGaps(1));
    form.DBGridEx1->setFocus();
    {
        // The texts stay translated as long as this object lives, so it is held until the box has
        // been shown and answered.
        const auto qtTexts = InstallQtTranslations(QLocale::system());
        ASSERT_NE(qtTexts, nullptr);
        ModalAnswerer answerer({QMessageBox::Cancel});
        QTest::keyClick(form.DBGridEx1, Qt::Key_Delete, Qt::ControlModifier);

        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].title, QStringLiteral("Confirm"));
        EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("Delete record?"));
        EXPECT_EQ(answerer.Seen()[0].buttons,
                  (QStringList{QStringLiteral("OK"), QStringLiteral("Cancelar")}));
        EXPECT_EQ(form.FDMemTable1->RecordCount(), 1);  // Cancelar kept the row
    }
    // Gone with its translator: Qt's English again.
    ModalAnswerer answerer({QMessageBox::Cancel});
    // The same row can be asked about again because the first answer kept it.
    QTest::keyClick(form.DBGridEx1, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
}

TEST(QtTranslations, LoadsTheCatalogOfTheLocalesLanguageOrNone) {
    struct Case {
        const char *locale;
        bool found;
        const char *cancel;
    };
    const Case cases[] = {
        {"pt_BR", true, "Cancelar"},
        {"pt_PT", false, "Cancel"},  // Qt ships Brazilian Portuguese only
        {"de_DE", true, "Abbrechen"},
        {"tlh", false, "Cancel"},
    };
    for (const Case &c : cases) {
        // Dropped at the end of each turn, so every locale starts from Qt's English; otherwise
        // "tlh" could still read "Abbrechen" from the case before it.
        const auto qtTexts = InstallQtTranslations(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(qtTexts != nullptr, c.found) << c.locale;
        // Built after the catalog is loaded, so that its buttons take their texts from it; it is
        // not opened, so no answerer is needed.
        QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromLatin1(c.cancel)) << c.locale;
    }
}

}  // namespace
