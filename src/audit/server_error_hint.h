#pragma once

#include <QString>
#include <exception>

#include "db/connection_settings.h"

// One Portuguese sentence, shown under the server's own text, for each kind
// of server refusal the operator can act on (wrong login, no server at
// host:port, TLS, missing rights, a lost session or COMMIT, ...), naming the
// settings used, host:port among them. Empty for every other error: the
// server's text then stands alone. The window and the batch program say the
// same.
QString ServerErrorHint(const std::exception &error, const ConnectionSettings &settings);

// host:port as every text that names a server says it (0 stands for the
// default port).
QString HostPortText(const QString &hostName, int port);

// Why a write cannot be made on a server whose binary log is in STATEMENT
// format, and what to change there.
QString BinlogStatementFormatText(const QString &hostPort);
