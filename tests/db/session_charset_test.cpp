// Text between UTF-16 and the session's character set.
#include <gtest/gtest.h>

#include "db/internal/session_charset.h"

namespace {

SessionCharset Charset(const char *name) {
    std::optional<SessionCharset> charset = SessionCharset::ForName(name);
    if (!charset) throw std::runtime_error(std::string("no charset ") + name);
    return *charset;
}

TEST(SessionCharset, Latin1IsWindows1252AsMySqlDefinesIt) {
    const SessionCharset latin1 = Charset("latin1");
    EXPECT_EQ(latin1.Encode(QStringLiteral("Ação €5 “x”")), QByteArray("A\xE7\xE3o \x80"
                                                                       "5 \x93x\x94"));
    // The five bytes the code page leaves open are the C1 controls of the same value.
    const QByteArray high("\x80\x81\x8D\x8F\x90\x9D\x9F\xFF", 8);
    const QString decoded = latin1.Decode(high);
    EXPECT_EQ(decoded, QString::fromUtf16(u"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\u00FF"));
    EXPECT_EQ(latin1.Encode(decoded), high);
    // What latin1 cannot hold becomes one '?' per character.
    EXPECT_EQ(latin1.Encode(QString::fromUtf16(u"\u03A9\u0080\U0001F697")), QByteArray("???"));
}

TEST(SessionCharset, Utf8SetsDifferBeyondTheBasicPlane) {
    const QString text = QString::fromUtf16(u"bico \u26FD \U0001F697");
    EXPECT_EQ(Charset("utf8mb4").Decode(Charset("utf8mb4").Encode(text)), text);
    for (const char *name : {"utf8mb3", "utf8"})
        EXPECT_EQ(Charset(name).Encode(text), QString::fromUtf16(u"bico \u26FD ?").toUtf8()) << name;
}

TEST(SessionCharset, UnknownSetIsRefused) {
    EXPECT_FALSE(SessionCharset::ForName("no-such-set").has_value());
    EXPECT_TRUE(SessionCharset::ForName("cp1250").has_value());
}

}  // namespace
