#pragma once

#include <QString>

#include "db/connection.h"
#include "db/query.h"
#include "test_database.h"

// Points a connection at the private test server and one test database,
// through the client library link the program loads.
inline void PointAt(TZConnection &connection, const TestDatabase &database) {
    const TestServer &server = TestServer::Get();
    connection.HostName = QString::fromStdString(server.host);
    connection.Port = server.port;
    connection.User = QString::fromStdString(server.user);
    connection.Password = QString::fromStdString(server.password);
    connection.Database = QString::fromStdString(database.Name());
    connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
}

// The column "v" of the first row of a query run through the layer.
inline QString FirstValue(TZConnection &connection, const QString &sql) {
    TZQuery query(&connection);
    query.SQL().Add(sql);
    query.Open();
    return query.FieldByName(QStringLiteral("v")).AsString();
}
