/*
 * Goes through the text once, copying visible characters, folding line breaks and tabs, and
 * writing hidden characters as hexadecimal codes.
 */
#include "exports/visible_text.h"

namespace {

bool Hidden(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

bool Layout(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\t';
}

}  // namespace

QString VisibleText(const QString &text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Tested before Hidden, because line breaks and tabs are control characters too and would
        // come out as codes.
        if (Layout(c)) {
            // One line: a run of line breaks and tabs reads as one space.
            while (i + 1 < text.size() && Layout(text.at(i + 1))) ++i;
            shown += u' ';
            continue;
        }
        if (!Hidden(c)) {
            shown += c;
            continue;
        }
        const bool small = c.unicode() < 0x100;
        shown += (small ? QStringLiteral("\\x") : QStringLiteral("\\u")) +
                 QStringLiteral("%1").arg(c.unicode(), small ? 2 : 4, 16, QChar(u'0')).toUpper();
    }
    return shown;
}
