// The five connection boxes as the window reads them.
#include <gtest/gtest.h>

#include "app/connection_boxes.h"
#include "calc/exception.h"
#include "thrown.h"

namespace {

TEST(ReadPortBox, AWholeNumberFromOneTo65535OrNothingForTheDefault) {
    struct Case {
        const char *text;
        int port;
    };
    // Covers both ends of the range, a plus sign and a leading zero, which stays decimal: "03306"
    // gives 3306. Empty text gives the default 3306.
    const Case cases[] = {
        {"3307", 3307}, {"+3307", 3307}, {"03306", 3306}, {"1", 1}, {"65535", 65535}, {"", 3306},
    };
    for (const Case &c : cases) EXPECT_EQ(ReadPortBox(QString::fromUtf8(c.text)), c.port) << c.text;
}

TEST(ReadPortBox, AnyOtherTextIsRefusedNamingTheBoxAndTheText) {
    // Blanks are not trimmed, and a valid beginning such as "3407abc" does not count. 0 and 65536
    // lie just outside the range, and 99999999999 does not fit 32 bits. The last two are digits of
    // other scripts, which a Unicode digit test would accept.
    const char *texts[] = {" 3407", "3407 ", "3407abc",    "33o6",        "3306.5", "3.306",   "abc",
                           " ",     "+",     "-",          "99999999999", "0",      "-0",      "-1",
                           "65536", "99999", "2147483647", "-2147483648", "٣٣٠٦",   "３３０６"};
    for (const char *text : texts) {
        const Exception error = Thrown<Exception>([&] { ReadPortBox(QString::fromUtf8(text)); });
        EXPECT_EQ(error.Message(),
                  std::string("Port: ") + text + " não é uma porta válida; use um número de 1 a 65535")
            << text;
    }
}

TEST(ReadConnectionBoxes, EveryBoxReachesTheSettingsAsTyped) {
    // The blanks around the host name and password, and the quotes and backslash in the password,
    // show that nothing is trimmed or escaped on the way.
    const ConnectionSettings settings =
        ReadConnectionBoxes(QStringLiteral(" db.posto "), QStringLiteral("velq_posto"),
                            QStringLiteral("3310"), QStringLiteral("caixa"), QStringLiteral(" s3nh@\"'\\ "));
    EXPECT_EQ(settings.hostName, " db.posto ");
    EXPECT_EQ(settings.database, "velq_posto");
    EXPECT_EQ(settings.port, 3310);
    EXPECT_EQ(settings.user, "caixa");
    EXPECT_EQ(settings.password, " s3nh@\"'\\ ");
}

}  // namespace
