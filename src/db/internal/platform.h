#pragma once

// What the database layer needs from the operating system, one file per
// system (platform_posix.cpp, platform_windows.cpp; CMake picks one).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <mysql.h>

// The client library file, loaded with its own folder first in the search
// for what it needs, and never unloaded from the process (it keeps
// process-wide state from its initialisation that may still be pointed
// into). Null when it cannot be loaded.
void *LoadClientLibraryFile(const QString &path);
void *ClientLibrarySymbol(void *library, const char *name);
void ReleaseClientLibraryFile(void *library);

// A character set by the name Qt knows it by ("windows-1250", "KOI8-R"):
// Qt's converters on Linux, where ICU has them; on Windows, whose Qt is built
// without ICU, the system's code page of that set.
bool HasNamedCodec(const QByteArray &codec);
QByteArray EncodeNamed(const QByteArray &codec, const QString &text);
QString DecodeNamed(const QByteArray &codec, QByteArrayView bytes);

// Ends both directions of a session's socket, so that a statement waiting on
// it returns at once; nothing for a session without one.
void ShutdownClientSocket(my_socket socket);
