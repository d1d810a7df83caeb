#pragma once

#include <QString>

#include "db/date_time.h"

// The date as a SQL literal: '2018-09-01' (Time is always 0 here and is ignored).
QString dataMySQL(TDateTime Date, TDateTime Time);
