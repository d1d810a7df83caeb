#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

// Qt's own texts (the message boxes' buttons, the file dialogs, its error
// texts) in the language of the given locale, from the catalogs of Qt's
// translations folder. Installed in the application while the returned
// translator lives; null when there is no catalog for that language, and Qt
// then keeps its English texts. The program's own texts are not Qt's and
// stay as they are.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale &locale);
