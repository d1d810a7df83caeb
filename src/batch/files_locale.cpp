/*
 * Builds the locale from constants, so the environment cannot change it.
 */
#include "batch/files_locale.h"

QLocale BatchFilesLocale() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}
