/*
 * Turns a location into a loaded client library with its table of entry points. Load makes the
 * path absolute, opens the file under a lock and hands the raw handle to a new ClientLibrary,
 * whose table ResolveAll then fills. A failure at either stage is raised as an Exception naming
 * that path, so a caller never receives a half-filled table.
 */
#include "db/internal/client_library.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

#include "calc/exception.h"
#include "db/internal/platform.h"
#include "util/scope_exit.h"

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed load does not reach the release
// call.
struct DlCloser {
    void operator()(void *handle) const { ReleaseClientLibraryFile(handle); }
};
using DlHandle = std::unique_ptr<void, DlCloser>;

[[noreturn]] void RaiseNotFound(const QString &path) {
    throw Exception(QStringLiteral("None of the dynamic libraries can be found or is not loadable: %1 !\n\r"
                                   "Use TZConnection.LibraryLocation if the location is invalid.")
                        .arg(path)
                        .toStdString());
}

// Raised in two cases: the system refused the file, or it loaded but lacks a required entry point.
[[noreturn]] void RaiseNotLoadable(const QString &path) {
    throw Exception(QStringLiteral("Client-Library %1 found but could not be loaded. "
                                   "Check compile-target and library compatibility!")
                        .arg(path)
                        .toStdString());
}

// The slot is overwritten even when the lookup fails, so a missing optional entry reads as null
// and its users can test for that.
template <typename Fn>
bool Resolve(void *handle, const char *name, Fn &slot) {
    slot = reinterpret_cast<Fn>(ClientLibrarySymbol(handle, name));
    return slot != nullptr;
}

// Only the chained lookups decide the result. The chain stops at the first missing name and leaves
// the later slots null, so the table may be used only after true.
bool ResolveAll(void *handle, ClientApi &api) {
    if (!Resolve(handle, "mysql_library_init", api.libraryInit))
        Resolve(handle, "mysql_server_init", api.libraryInit);
    Resolve(handle, "mysql_thread_init", api.threadInit);
    Resolve(handle, "mysql_thread_end", api.threadEnd);
    Resolve(handle, "mysql_ssl_set", api.sslSet);
    Resolve(handle, "mysql_get_ssl_cipher", api.sslCipher);
    return Resolve(handle, "mysql_init", api.init) && Resolve(handle, "mysql_options", api.options) &&
           Resolve(handle, "mysql_real_connect", api.realConnect) &&
           Resolve(handle, "mysql_close", api.close) &&
           Resolve(handle, "mysql_character_set_name", api.characterSetName) &&
           Resolve(handle, "mysql_errno", api.errorNumber) && Resolve(handle, "mysql_error", api.error) &&
           Resolve(handle, "mysql_real_query", api.realQuery) &&
           Resolve(handle, "mysql_store_result", api.storeResult) &&
           Resolve(handle, "mysql_next_result", api.nextResult) &&
           Resolve(handle, "mysql_field_count", api.fieldCount) &&
           Resolve(handle, "mysql_num_fields", api.numFields) &&
           Resolve(handle, "mysql_fetch_fields", api.fetchFields) &&
           Resolve(handle, "mysql_fetch_row", api.fetchRow) &&
           Resolve(handle, "mysql_fetch_lengths", api.fetchLengths) &&
           Resolve(handle, "mysql_num_rows", api.numRows) &&
           Resolve(handle, "mysql_data_seek", api.dataSeek) &&
           Resolve(handle, "mysql_free_result", api.freeResult) &&
           Resolve(handle, "mysql_real_escape_string", api.realEscapeString) &&
           Resolve(handle, "mysql_autocommit", api.autocommit) &&
           Resolve(handle, "mysql_commit", api.commit) && Resolve(handle, "mysql_rollback", api.rollback) &&
           Resolve(handle, "mysql_thread_id", api.threadId) &&
           Resolve(handle, "mysql_get_socket", api.getSocket);
}

}  // namespace

// An empty location stays empty, which Load reports as not found; a relative one is resolved
// against the current directory at the time of the call.
QString ClientLibraryPath(const QString &location) {
    return location.isEmpty() ? location : QFileInfo(location).absoluteFilePath();
}

std::unique_ptr<ClientLibrary> ClientLibrary::Load(const QString &location) {
    // Made absolute before the directory changes below; a relative path would otherwise be looked
    // up from inside the library's own folder.
    const QString path = ClientLibraryPath(location);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || file.isDir()) RaiseNotFound(path);

    DlHandle handle;
    {
        static std::mutex oneLoadAtATime;
        // Declared before the directory guard and so destroyed after it: the old directory is back
        // before another thread may enter.
        const std::lock_guard<std::mutex> lock(oneLoadAtATime);
        // The library is loaded from its own folder, as the current
        // directory, which is restored on every way out.
        const ScopeExit restoreDirectory([previous = QDir::currentPath()] { QDir::setCurrent(previous); });
        QDir::setCurrent(file.absolutePath());
        // Never unmapped: the client library keeps process-wide state from its
        // initialisation (character sets, plugins) that anything may still
        // point into.
        handle.reset(LoadClientLibraryFile(path));
    }
    if (!handle) RaiseNotLoadable(path);

    // From here the object owns the handle, so raising for a missing entry point also releases it.
    std::unique_ptr<ClientLibrary> library(new ClientLibrary(handle.release(), path));
    if (!ResolveAll(library->handle_, library->api_)) RaiseNotLoadable(path);
    return library;
}

ClientLibrary::~ClientLibrary() {
    ReleaseClientLibraryFile(handle_);
}
