#pragma once

#include <memory>

#include "db/internal/client_library.h"

// Owners of the client library's handles, released through the same
// library that made them.
struct ConnectionHandleCloser {
    const ClientApi *api;
    void operator()(MYSQL *mysql) const noexcept { api->close(mysql); }
};
using ConnectionHandle = std::unique_ptr<MYSQL, ConnectionHandleCloser>;

struct ResultHandleFreer {
    const ClientApi *api;
    void operator()(MYSQL_RES *result) const noexcept { api->freeResult(result); }
};
using ResultHandle = std::unique_ptr<MYSQL_RES, ResultHandleFreer>;
