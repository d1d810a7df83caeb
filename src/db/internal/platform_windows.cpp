// winsock2.h before windows.h, which would bring the old winsock.h.
#include <winsock2.h>

#include <windows.h>

#include "db/internal/platform.h"
#include "db/local_text.h"

void *LoadClientLibraryFile(const QString &path) {
    // The DLLs it needs are looked for in its own folder first.
    const std::wstring file = QString(path).replace(u'/', u'\\').toStdWString();
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) return nullptr;
    // Pinned: FreeLibrary then leaves it mapped, as RTLD_NODELETE does.
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(GetProcAddress(module, "mysql_init")), &pinned);
    return module;
}

void *ClientLibrarySymbol(void *library, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void ReleaseClientLibraryFile(void *library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

void ShutdownClientSocket(my_socket socket) {
    if (static_cast<SOCKET>(socket) != INVALID_SOCKET) ::shutdown(static_cast<SOCKET>(socket), SD_BOTH);
}

QByteArray LocalBytes(const QString &text) {
    return text.toUtf8();
}

QString FromLocalBytes(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}
