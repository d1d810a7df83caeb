/*
 * Converts between UTF-16 text and the bytes of a session's character set. ForName picks a
 * conversion kind from the set's name, and Encode and Decode both switch on that kind. Single-byte
 * sets are converted here by range check and table, UTF-8 by QString, and the remaining sets by a
 * named codec that ForName has checked for beforehand.
 */
#include "db/internal/session_charset.h"

#include <array>

#include "db/internal/platform.h"

namespace {

// Windows-1252 at 0x80..0x9F. MySQL's latin1 maps the five bytes the code
// page leaves undefined to the C1 controls of the same value.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80..0x9F the code page equals Latin-1, so those values pass unchanged. Others are
// searched in the table, and the index gives the byte: U+20AC at index 0 becomes 0x80, U+0178 at
// index 31 becomes 0x9F. U+0081 is an entry and keeps its value; U+0080 is not and becomes '?'.
char ToWindows1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

// Characters one byte each; a surrogate pair is one character and one '?'.
template <typename ToByte>
QByteArray EncodeBytewise(const QString &text, ToByte toByte) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The bounds test must precede the read of i + 1. A high surrogate at the end of the text
        // is no pair and goes to toByte, which also yields '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
        } else {
            out.append(toByte(c.unicode()));
        }
    }
    return out;
}

// A utf8mb3 character has at most three bytes, while a surrogate pair would take four in UTF-8, so
// pairs are replaced before the conversion. U+20AC keeps its three bytes; U+1F600 becomes one '?'.
QByteArray EncodeUtf8Mb3(const QString &text) {
    QString bmp;
    bmp.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bmp.append(QLatin1Char('?'));
            ++i;
        } else {
            bmp.append(c);
        }
    }
    return bmp.toUtf8();
}

// MySQL names of a few more sets and the names Qt's converters know them by.
QByteArray QtCodecName(const QByteArray &mysqlName) {
    static const struct {
        const char *mysql;
        const char *qt;
    } aliases[] = {
        {"cp1250", "windows-1250"},
        {"cp1251", "windows-1251"},
        {"cp1256", "windows-1256"},
        {"cp1257", "windows-1257"},
        {"latin2", "ISO-8859-2"},
        {"latin5", "ISO-8859-9"},
        {"latin7", "ISO-8859-13"},
        {"greek", "ISO-8859-7"},
        {"hebrew", "ISO-8859-8"},
        {"koi8r", "KOI8-R"},
        {"koi8u", "KOI8-U"},
        {"sjis", "Shift_JIS"},
        {"cp932", "windows-31j"},
        {"ujis", "EUC-JP"},
        {"eucjpms", "EUC-JP"},
        {"euckr", "EUC-KR"},
        {"gbk", "GBK"},
        {"gb2312", "GB2312"},
        {"big5", "Big5"},
        {"cp850", "IBM850"},
        {"cp866", "IBM866"},
    };
    // The comparison is exact, so the caller passes the name in lower case.
    for (const auto &alias : aliases)
        if (mysqlName == alias.mysql) return alias.qt;
    return {};
}

}  // namespace

std::optional<SessionCharset> SessionCharset::ForName(const QByteArray &name) {
    const QByteArray key = name.toLower();
    if (key == "utf8mb4") return SessionCharset(name, Kind::Utf8);
    if (key == "utf8mb3" || key == "utf8") return SessionCharset(name, Kind::Utf8Mb3);
    if (key == "latin1") return SessionCharset(name, Kind::Windows1252);
    if (key == "ascii") return SessionCharset(name, Kind::Ascii);
    if (key == "binary") return SessionCharset(name, Kind::Binary);
    const QByteArray codec = QtCodecName(key);
    // An alias alone is not enough: without the codec itself the set counts as unsupported, so a
    // Named object always has a codec name.
    if (!codec.isEmpty() && HasNamedCodec(codec)) return SessionCharset(name, Kind::Named, codec);
    return std::nullopt;
}

QByteArray SessionCharset::Encode(const QString &text) const {
    switch (kind_) {
        case Kind::Utf8:
            return text.toUtf8();
        case Kind::Utf8Mb3:
            return EncodeUtf8Mb3(text);
        case Kind::Windows1252:
            return EncodeBytewise(text, ToWindows1252);
        case Kind::Ascii:
            return EncodeBytewise(text, [](char16_t c) { return c < 0x80 ? static_cast<char>(c) : '?'; });
        case Kind::Binary:
            return EncodeBytewise(text, [](char16_t c) { return c <= 0xFF ? static_cast<char>(c) : '?'; });
        case Kind::Named:
            return EncodeNamed(codecName_, text);
    }
    return {};
}

QString SessionCharset::Decode(QByteArrayView bytes) const {
    switch (kind_) {
        case Kind::Utf8:
        case Kind::Utf8Mb3:
            return QString::fromUtf8(bytes);
        case Kind::Windows1252: {
            QString text(bytes.size(), Qt::Uninitialized);
            QChar *out = text.data();
            for (const char byte : bytes) {
                // Where char is signed, a byte such as 0x80 would be negative and miss the range
                // test, hence the cast.
                const auto b = static_cast<unsigned char>(byte);
                *out++ = QChar(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t(b));
            }
            return text;
        }
        case Kind::Ascii:
        case Kind::Binary:
            // Bytes from 0x80 up are kept as Latin-1 characters even for ascii, although Encode
            // would write '?' for them.
            return QString::fromLatin1(bytes);
        case Kind::Named:
            return DecodeNamed(codecName_, bytes);
    }
    return {};
}
