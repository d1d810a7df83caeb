#include <gtest/gtest.h>

#include "exports/visible_text.h"

namespace {

TEST(VisibleText, WritesOutWhatCouldActOrHideAndKeepsTheRest) {
    struct Case {
        QString outside, shown;
    } const cases[] = {
        {QStringLiteral("Posto Central – Ação 1.234,56 R$"),
         QStringLiteral("Posto Central – Ação 1.234,56 R$")},
        {QStringLiteral("posto\x1B[31m"), QStringLiteral("posto\\x1B[31m")},             // a colour
        {QStringLiteral("\x1B]0;t\x07"), QStringLiteral("\\x1B]0;t\\x07")},              // a terminal's title
        {QStringLiteral("a\nb\rc\td !\n\rUse"), QStringLiteral("a b c d ! Use")},        // one line
        {QStringLiteral("x\x7F") + QChar(0x9B) + u'y', QStringLiteral("x\\x7F\\x9By")},  // DEL, the C1 CSI
        {QChar(0x202E) + QStringLiteral("fdp.exe"), QStringLiteral("\\u202Efdp.exe")},   // right-to-left
        {QStringLiteral("a") + QChar(0x200B) + u'b', QStringLiteral("a\\u200Bb")},       // zero width
        {QString(), QString()},
    };
    for (const Case &c : cases) EXPECT_EQ(VisibleText(c.outside), c.shown) << c.shown.toStdString();
}

}  // namespace
