#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Converts text between UTF-16 and the character set of a server session,
// named as the client library names it ("utf8mb4", "latin1", ...).
class SessionCharset {
public:
    // Empty when the set is one this layer cannot convert.
    static std::optional<SessionCharset> ForName(const QByteArray &name);

    const QByteArray &Name() const { return name_; }
    QByteArray Encode(const QString &text) const;
    QString Decode(QByteArrayView bytes) const;

private:
    enum class Kind {
        Utf8,         // utf8mb4: every character
        Utf8Mb3,      // utf8mb3 / utf8: characters beyond U+FFFF become '?'
        Windows1252,  // latin1, which MySQL defines as Windows-1252
        Ascii,
        Binary,  // one byte per character, as Latin-1
        Named,   // another set, through Qt's converters
    };
    SessionCharset(QByteArray name, Kind kind, QByteArray codecName = {})
        : name_(std::move(name)), kind_(kind), codecName_(std::move(codecName)) {}

    QByteArray name_;
    Kind kind_;
    QByteArray codecName_;
};
