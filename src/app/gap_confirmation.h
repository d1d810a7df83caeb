#pragma once

#include <QLocale>
#include <QString>

class TGapTable;

// What the generate command's confirmation shows below its question: the
// current gap row as the grid shows it, one "Title: text" line per visible
// column, and a warning line where the chain runs backwards in time there.
QString GapConfirmationDetails(TGapTable &table, const QLocale &locale);

// The warning line for a gap whose earlier sale was made after the later one.
QString BackwardsInTimeWarning();
