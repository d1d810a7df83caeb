#pragma once

// What the database layer needs from the operating system, one file per
// system (platform_posix.cpp, platform_windows.cpp; CMake picks one).

#include <QString>

#include <mysql.h>

// The client library file, loaded with its own folder first in the search
// for what it needs, and never unloaded from the process (it keeps
// process-wide state from its initialisation that may still be pointed
// into). Null when it cannot be loaded.
void *LoadClientLibraryFile(const QString &path);
void *ClientLibrarySymbol(void *library, const char *name);
void ReleaseClientLibraryFile(void *library);

// Ends both directions of a session's socket, so that a statement waiting on
// it returns at once; nothing for a session without one.
void ShutdownClientSocket(my_socket socket);
