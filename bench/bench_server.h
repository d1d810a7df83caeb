#pragma once

#include <QString>
#include <QtGlobal>

#include "db/connection_settings.h"

// The private server a bench script started (scripts/test-db-server.sh
// exports QE_TEST_DB_*), on the given database.
inline ConnectionSettings BenchServerSettings(const char *database) {
    return {qEnvironmentVariable("QE_TEST_DB_HOST"),
            QString::fromLocal8Bit(database),
            qEnvironmentVariable("QE_TEST_DB_PORT").toInt(),
            qEnvironmentVariable("QE_TEST_DB_USER"),
            qEnvironmentVariable("QE_TEST_DB_PASSWORD"),
            false,
            {}};
}
