/*
 * Splits a query text into fixed pieces and named parameter places. The Lexer first cuts the text
 * into tokens, so that a colon inside a quoted string, a comment or ":=" is never taken for a
 * parameter. ParseStatement then joins the tokens again and starts a new piece at each place.
 * Names are collected once each, and places refer to them by index.
 */
#include "db/internal/sql_tokenizer.h"

#include "db/errors.h"

namespace {

enum class TokenKind { Word, Quoted, Separator, Colon, Other };

struct Token {
    TokenKind kind;
    QString text;
};

// Counts every control character as white space, so tabs and line breaks are included.
bool IsSpace(QChar c) {
    return c.unicode() <= u' ';
}

// Everything from 0x80 up belongs to a word, surrogates included, so names with non-ASCII letters
// stay whole.
bool IsWordChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
           u == u'$' || u >= 0x80;
}

bool IsQuote(QChar c) {
    return c == u'\'' || c == u'"' || c == u'`';
}

// Keeps a reference to the text, which must outlive it. Tokens() runs pos_ to the end, so one
// Lexer serves for one pass.
class Lexer {
public:
    explicit Lexer(const QString &text) : text_(text) {}

    std::vector<Token> Tokens() {
        std::vector<Token> tokens;
        while (pos_ < text_.size()) {
            const qsizetype start = pos_;
            const QChar c = text_.at(pos_);
            if (IsSpace(c) || StartsComment()) {
                SkipSeparators();
                tokens.push_back({TokenKind::Separator, QStringLiteral(" ")});
            } else if (IsQuote(c)) {
                SkipQuoted(c);
                // Kept as written, quotes included, so '12:30' reaches the statement unchanged.
                tokens.push_back({TokenKind::Quoted, text_.mid(start, pos_ - start)});
            } else if (IsWordChar(c)) {
                while (pos_ < text_.size() && IsWordChar(text_.at(pos_))) ++pos_;
                tokens.push_back({TokenKind::Word, text_.mid(start, pos_ - start)});
            } else if (IsTwoCharOperator()) {
                // Taking := as one token keeps its colon from being read as the start of a
                // parameter.
                pos_ += 2;
                tokens.push_back({TokenKind::Other, text_.mid(start, 2)});
            } else {
                ++pos_;
                tokens.push_back({c == u':' ? TokenKind::Colon : TokenKind::Other, QString(c)});
            }
        }
        return tokens;
    }

private:
    // False beyond the end, so callers may look ahead without checking the length.
    bool At(qsizetype i, char16_t c) const { return i < text_.size() && text_.at(i) == c; }

    bool StartsComment() const {
        return At(pos_, u'#') || (At(pos_, u'-') && At(pos_ + 1, u'-')) ||
               (At(pos_, u'/') && At(pos_ + 1, u'*'));
    }

    bool IsTwoCharOperator() const {
        static const char16_t *const operators[] = {u":=", u"<=", u">=", u"<>", u"<<", u">>"};
        for (const char16_t *op : operators)
            if (At(pos_, op[0]) && At(pos_ + 1, op[1])) return true;
        return false;
    }

    // A run of white space and comments, line comments ending before their line break.
    void SkipSeparators() {
        while (pos_ < text_.size()) {
            if (IsSpace(text_.at(pos_))) {
                ++pos_;
            } else if (At(pos_, u'/') && At(pos_ + 1, u'*')) {
                const qsizetype end = text_.indexOf(QStringLiteral("*/"), pos_ + 2);
                pos_ = end < 0 ? text_.size() : end + 2;
            } else if (StartsComment()) {
                while (pos_ < text_.size() && text_.at(pos_) != u'\n' && text_.at(pos_) != u'\r') ++pos_;
            } else {
                break;
            }
        }
    }

    // A quoted string: a doubled quote stays inside, and in '...' and "..."
    // a backslash takes the next character with it. Unclosed: to the end.
    void SkipQuoted(QChar quote) {
        ++pos_;
        while (pos_ < text_.size()) {
            const QChar c = text_.at(pos_);
            if (c == u'\\' && quote != u'`') {
                pos_ += 2;
            } else if (c == quote) {
                if (At(pos_ + 1, quote.unicode())) {
                    pos_ += 2;
                } else {
                    ++pos_;
                    return;
                }
            } else {
                ++pos_;
            }
        }
        // Brings pos_ back to the end when a backslash as the last character has moved it one
        // past.
        pos_ = text_.size();
    }

    const QString &text_;
    qsizetype pos_ = 0;
};

// Removes the outer quotes and halves doubled ones, so `a``b` names a`b. Backslashes are left as
// they are.
QString Unquote(const QString &quoted) {
    const QChar quote = quoted.at(0);
    QString name = quoted.mid(1);
    if (name.endsWith(quote)) name.chop(1);
    return name.replace(QString(2, quote), QString(quote));
}

// Finds the name without regard to case or appends it; the first spelling is the one kept, so :Id
// and :ID share one index.
int NameIndex(QStringList &names, const QString &name) {
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    names.append(name);
    return static_cast<int>(names.size() - 1);
}

}  // namespace

ParsedStatement ParseStatement(const QString &text) {
    ParsedStatement statement;
    if (!text.contains(u':')) {
        statement.pieces.append(text);
        return statement;
    }

    const std::vector<Token> tokens = Lexer(text).Tokens();
    QString piece;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens[i];
        if (token.kind != TokenKind::Colon) {
            piece += token.text;
            continue;
        }
        const Token *next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
        // Pairs are taken from the left: in :::a the first two colons give one literal colon and
        // the third starts the parameter a.
        if (next && next->kind == TokenKind::Colon) {
            piece += u':';
        } else if (next && (next->kind == TokenKind::Word || next->kind == TokenKind::Quoted)) {
            const QString name = next->kind == TokenKind::Word ? next->text : Unquote(next->text);
            statement.places.push_back(NameIndex(statement.names, name));
            statement.pieces.append(piece);
            piece.clear();
        } else {
            // Reached when a colon is the last token or stands before a blank, a comment or an
            // operator.
            throw EZDatabaseError("Incorrect token followed by \":\"");
        }
        // Skips the token after the colon, which has been used as the name or the second colon.
        ++i;
    }
    // Added even when empty, which keeps one more piece than places: "select :a, :A" gives the
    // pieces "select ", ", " and "", the places 0 and 0, and the single name a.
    statement.pieces.append(piece);

    // Trim the joined text: blanks can only stand at the outer ends of the
    // first and last pieces, since a run of them is already one blank.
    QString &first = statement.pieces.first();
    while (!first.isEmpty() && IsSpace(first.front())) first.remove(0, 1);
    // Without any place this is the same piece as first, trimmed at both ends.
    QString &last = statement.pieces.last();
    while (!last.isEmpty() && IsSpace(last.back())) last.chop(1);
    return statement;
}
