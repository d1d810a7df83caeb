#pragma once

#include <QString>
#include <exception>

#include "db/connection_settings.h"

// One Portuguese sentence for the common causes of a failed connection (wrong
// user or password, a database that does not exist, no server at host:port,
// an unknown host, a connection dropped), told by the error number of a
// server or client-library error, naming the settings the window used.
// Empty for every other error: the server's own text then stands alone.
QString ConnectionErrorHint(const std::exception &error, const ConnectionSettings &settings);
