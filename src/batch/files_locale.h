#pragma once

#include <QLocale>

// The batch program's files and lines are Brazilian whatever locale it runs
// under (cron gives none, a server often C or C.UTF-8): dates, decimals, the
// CSV's separator and R$ as a Brazilian machine writes them. main() makes it
// the default locale too, which the analysis's texts follow.
QLocale BatchFilesLocale();
