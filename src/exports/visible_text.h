#pragma once

#include <QString>

// Text from outside (a station's name, a server's error, a host typed in a
// list) as it may be shown on one line of a terminal, a file or a page: a
// run of line breaks and tabs becomes one space, and every other control
// character (an escape sequence's ESC, DEL, the C1 codes) and each invisible
// format character (a right-to-left override) becomes its code written out,
// \x1B or \u202E, so that it can neither act nor hide. Everything else is
// kept.
QString VisibleText(const QString &text);
