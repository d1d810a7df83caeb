/*
 * Thin POSIX calls behind the platform functions; HasNamedCodec has to be asked before EncodeNamed
 * or DecodeNamed, which use their converter without checking that it is valid.
 */
#include <dlfcn.h>
#include <sys/socket.h>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "db/internal/platform.h"
#include "db/local_text.h"

// RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps the
// library's symbols from satisfying those of libraries loaded afterwards.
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

// A negative descriptor means no socket. The descriptor itself stays open.
void ShutdownClientSocket(my_socket socket) {
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
}

bool HasNamedCodec(const QByteArray &codec) {
    return QStringEncoder(codec.constData()).isValid() && QStringDecoder(codec.constData()).isValid();
}

QByteArray EncodeNamed(const QByteArray &codec, const QString &text) {
    QStringEncoder encoder(codec.constData());
    return encoder.encode(text);
}

QString DecodeNamed(const QByteArray &codec, QByteArrayView bytes) {
    QStringDecoder decoder(codec.constData());
    return decoder.decode(bytes);
}

QByteArray LocalBytes(const QString &text) {
    return text.toLocal8Bit();
}

QString FromLocalBytes(QByteArrayView bytes) {
    return QString::fromLocal8Bit(bytes);
}
