#include "db/connection_settings.h"

#include "config-quebra-encerrante.h"

#include "db/connection.h"

QString ConnectionSettings::ConfiguredDefaultPassword() {
    return QString::fromUtf8(QE_DEFAULT_PASSWORD);
}

ConnectionSettings ConnectionSettings::Of(const TZConnection &connection) {
    return {connection.HostName, connection.Database,   connection.Port,     connection.User,
            connection.Password, connection.RequireTls, connection.TlsCaFile};
}

void ConnectionSettings::ApplyTo(TZConnection &connection) const {
    connection.HostName = hostName;
    connection.Database = database;
    connection.Port = port;
    connection.User = user;
    connection.Password = password;
    connection.RequireTls = requireTls;
    connection.TlsCaFile = tlsCaFile;
}
