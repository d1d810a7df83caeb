#pragma once

#include <QString>

#include "db/connection_settings.h"

struct StationEntry;

// The login of a station from its keys: host, porta (3306 when absent),
// banco, usuario, and the password from exactly one of senha_env and
// senha_arquivo (a relative path is taken from the station list's folder).
// Any other key is refused, a password written in the list above all.
// Throws Exception saying what is wrong, in Portuguese.
ConnectionSettings StationLogin(const StationEntry &station, const QString &listFolder);
