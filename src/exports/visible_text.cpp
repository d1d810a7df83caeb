#include "exports/visible_text.h"

namespace {

bool Hidden(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

}  // namespace

QString VisibleText(const QString &text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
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
