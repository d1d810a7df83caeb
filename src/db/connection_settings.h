#pragma once

#include <QString>

#include "db/connection.h"

// What the window's five connection boxes set on the connection.
struct ConnectionSettings {
    QString hostName;
    QString database;
    int port = kDefaultPort;
    QString user;
    QString password;

    // The boxes as typed. The Port box is read as a decimal integer: text that
    // is no such number gives the default port; a number outside 1 to 65535
    // raises an error that names the box and the value.
    static ConnectionSettings FromBoxes(const QString &hostName, const QString &database, const QString &port,
                                        const QString &user, const QString &password);

    // Host name, database, catalog (the database again), port, user and
    // password, in that order. They take effect at the next Connect().
    void ApplyTo(TZConnection &connection) const;
};
