#include <dlfcn.h>
#include <sys/socket.h>
#include <QFile>

#include "db/internal/platform.h"
#include "db/local_text.h"

void *LoadClientLibraryFile(const QString &path) {
    // The caller made the library's folder the current directory.
    return dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

void *ClientLibrarySymbol(void *library, const char *name) {
    return dlsym(library, name);
}

void ReleaseClientLibraryFile(void *library) {
    dlclose(library);
}

void ShutdownClientSocket(my_socket socket) {
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
}

QByteArray LocalBytes(const QString &text) {
    return text.toLocal8Bit();
}

QString FromLocalBytes(QByteArrayView bytes) {
    return QString::fromLocal8Bit(bytes);
}
