/*
 * Pins down how an error becomes the message box the operator sees. HandleEvent runs a callable
 * and turns what it throws into a modal box, whose text comes from ErrorDisplayText and whose
 * title matches ApplicationTitleFromPath. The text and title rules are checked alone first, then
 * through real boxes. Since a modal box blocks its caller, whatever is to answer it has to be set
 * up before HandleEvent is called. The wait cursor is tested last, on its own.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "app/error_display.h"
#include "app/wait_cursor.h"
#include "modal_answerer.h"

namespace {

TEST(ErrorDisplayText, AppendsAPeriodAfterCodesAboveThePeriod) {
    struct Case {
        const char *message;
        const char *shown;
    };
    // The last character decides: a code above the period's (0x2E) gets a period added. Letters,
    // digits, '?' and ':' lie above it, so "Why?" becomes "Why?."; quotes, ')', '!', space, ','
    // and '-' lie below and leave the text alone, as does a final period.
    const Case cases[] = {
        {"Access denied for user root", "Access denied for user root."},
        {"Unknown database 'velq_posto'", "Unknown database 'velq_posto'"},
        {"Lost connection to server at 3306", "Lost connection to server at 3306."},
        {"Incorrect token followed by \":\"", "Incorrect token followed by \":\""},
        {"Could not convert variant of type (Null) into type (Double)",
         "Could not convert variant of type (Null) into type (Double)"},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"Why?", "Why?."},
        {"Value:", "Value:."},
        {"trailing space ", "trailing space "},
        {"a, b,", "a, b,"},
        {"range -", "range -"},
        {"Não foi possível conectar à posição ç", "Não foi possível conectar à posição ç."},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorDisplayText(Exception(c.message)), QString::fromUtf8(c.shown)) << c.message;

    // A standard exception's message follows the same rule.
    EXPECT_EQ(ErrorDisplayText(std::runtime_error("plain library error")),
              QStringLiteral("plain library error."));
}

TEST(ErrorDisplayText, ShowsTheInnermostNonEmptyInnerMessage) {
    auto innermost = std::make_shared<Exception>("Can't connect to server on '127.0.0.1' (111)");
    auto emptyMiddle = std::make_shared<Exception>("", innermost);
    // The chain is outer, empty middle, innermost: an empty link is passed over and does not end
    // the search. The text found ends in ')', so it gets no period.
    const Exception outer("TCalculo.Arredondamento: \r\nwrapped", emptyMiddle);
    EXPECT_EQ(ErrorDisplayText(outer), QStringLiteral("Can't connect to server on '127.0.0.1' (111)"));

    // Here the deepest message is empty, so the nearest one above it that has text is shown.
    auto emptyInner = std::make_shared<Exception>("");
    auto named = std::make_shared<Exception>("Inner error", emptyInner);
    EXPECT_EQ(ErrorDisplayText(Exception("Outer", named)), QStringLiteral("Inner error."));
    EXPECT_EQ(ErrorDisplayText(Exception("Outer", emptyInner)), QStringLiteral("Outer."));
}

TEST(ApplicationTitle, IsTheFileNameBeforeItsFirstPeriodWithTheRestInLowerCase) {
    // The cut is at the first period, not the last, so Quebra.Encerrante.bin gives Quebra and
    // .hidden gives an empty title. The first letter is kept as it is, never raised, and the
    // lowering reaches accented letters too.
    const std::pair<const char *, const char *> cases[] = {
        {"C:/Programas/ZIVIVIZ.EXE", "Ziviviz"},
        {"/opt/quebra-encerrante/bin/quebra-encerrante", "quebra-encerrante"},
        {"/usr/bin/Quebra.Encerrante.bin", "Quebra"},
        {"/tmp/AnalisarABS", "Analisarabs"},
        {"/tmp/ÉSTAÇÃO.exe", "Éstação"},
        {"/tmp/.hidden", ""},
    };
    for (const auto &[path, title] : cases)
        EXPECT_EQ(ApplicationTitleFromPath(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
}

TEST(DefaultErrorDisplay, ShowsAStopBoxWithTheApplicationTitleAndOneOk) {
    ModalAnswerer answerer({QMessageBox::Ok});
    HandleEvent([] { throw Exception("Table 'vendas' doesn't exist"); });

    ASSERT_EQ(answerer.Seen().size(), 1u);
    const SeenBox &box = answerer.Seen()[0];
    EXPECT_EQ(box.text, QStringLiteral("Table 'vendas' doesn't exist."));
    EXPECT_EQ(box.title, ApplicationTitleFromPath(QCoreApplication::applicationFilePath()));
    // The literal needs the test program to be named app_tests; it keeps the check above from
    // merely comparing the function with itself.
    EXPECT_EQ(box.title, QStringLiteral("app_tests"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
}

TEST(DefaultErrorDisplay, ShowsTheMessageAsPlainTextEvenWhenItLooksLikeMarkup) {
    // A server message may echo what the user typed, tags included.
    const QString message = QStringLiteral("Unknown server host '<b>posto</b>' (-2)");
    QString shown;
    // Starts as something other than PlainText, so a box or label that was not found fails the
    // test.
    Qt::TextFormat format = Qt::AutoText;
    // The timer fires inside the box's own event loop, while HandleEvent is still waiting for the
    // box to close.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A tick before the box is up does nothing; the next one, 10 ms later, looks again.
        if (!box) return;
        // This is the name Qt itself gives the label that draws the message.
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        shown = label ? label->text() : QString();
        format = label ? label->textFormat() : Qt::AutoText;
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    HandleEvent([&] { throw Exception(message.toStdString()); });

    EXPECT_EQ(shown, message);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(DefaultErrorDisplay, CatchesEveryKindOfError) {
    ModalAnswerer answerer({QMessageBox::Ok});
    HandleEvent([] { throw std::out_of_range("index out of range"); });
    // An int carries no message, so the test asks only that some text is shown.
    HandleEvent([] { throw 42; });
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("index out of range."));
    EXPECT_FALSE(answerer.Seen()[1].text.isEmpty());
}

TEST(WaitCursor, OneResetEndsAnyNumberOfSets) {
    SetWaitCursor();
    SetWaitCursor();
    SetWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors and one restore undoes one set, so a single reset has to clear
    // all three.
    ResetCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ResetCursor();  // resetting the default changes nothing
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
