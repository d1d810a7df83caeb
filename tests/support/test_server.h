#pragma once

#include <QString>
#include <string>

#include "config-quebra-encerrante-tests.h"
#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/query.h"
#include "test_database.h"

// The private test server and one of its databases, as a person types them
// in the window's connection boxes.
inline ConnectionSettings TestServerSettings(const std::string &database) {
    const TestServer &server = TestServer::Get();
    return {QString::fromStdString(server.host),
            QString::fromStdString(database),
            server.port,
            QString::fromStdString(server.user),
            QString::fromStdString(server.password),
            false,
            {}};
}

// Points a connection at the private test server and one test database,
// through the client library link the program loads.
inline void PointAt(TZConnection &connection, const TestDatabase &database) {
    TestServerSettings(database.Name()).ApplyTo(connection);
    connection.LibraryLocation = QStringLiteral(QE_CLIENT_LIBRARY_PATH);
}

// The column "v" of the first row of a query run through the layer.
inline QString FirstValue(TZConnection &connection, const QString &sql) {
    TZQuery query(&connection);
    query.SQL().Add(sql);
    query.Open();
    return query.FieldByName(QStringLiteral("v")).AsString();
}
