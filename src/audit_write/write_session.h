#pragma once

#include <optional>

#include "audit_write/lost_fueling_refusals.h"

class TZConnection;

// Before the operator is asked: whether the server can take the write on
// this session at all, and the session made to read the statements as they
// are written. A binary log in STATEMENT format refuses every write at
// READ COMMITTED: that is told (with what to change on the server) and
// nothing is asked or written. A session whose sql_mode holds ANSI_QUOTES
// would read the statements' double-quoted texts as names: the mode is
// dropped for this session alone, silently; the station's settings stay.
std::optional<LostFuelingRefusal> PrepareWriteSession(TZConnection &connection);
