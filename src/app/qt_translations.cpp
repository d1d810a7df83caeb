/*
 * Loads Qt's own message catalog for a locale and hooks it into the application.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale &locale) {
    auto translator = std::make_unique<QTranslator>();
    // qtbase_pt_BR, else qtbase_pt, as the locale's languages give.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    // The application does not own the translator, and destroying it takes it out again, so the
    // caller must hold the result.
    QCoreApplication::installTranslator(translator.get());
    return translator;
}
