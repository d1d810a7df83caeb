/*
 * Keeps the lines of a text and calls onChange_ after each edit, with the new lines already in
 * place.
 */
#include "db/sql_strings.h"

#include <QRegularExpression>

void TZSQLStrings::Add(const QString &line) {
    lines_.append(line);
    Changed();
}

void TZSQLStrings::Clear() {
    lines_.clear();
    Changed();
}

void TZSQLStrings::SetText(const QString &text) {
    // CR LF is tried first, so "a\r\nb" gives two lines; matching CR alone first would put an
    // empty line between them.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    lines_ = text.split(lineBreak);
    // A break at the very end closes the last line; it opens no empty one.
    if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
    Changed();
}

void TZSQLStrings::SetLines(const QStringList &lines) {
    lines_ = lines;
    Changed();
}

QString TZSQLStrings::Text() const {
    QString text;
    for (const QString &line : lines_) text += line + QStringLiteral("\r\n");
    return text;
}

void TZSQLStrings::Changed() const {
    if (onChange_) onChange_();
}
