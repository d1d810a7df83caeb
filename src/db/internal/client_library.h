#pragma once

#include <QString>
#include <memory>

#include <mysql.h>

// The client library's entry points, resolved once when the library is
// loaded. The MariaDB headers give the types only; nothing links them.
struct ClientApi {
    decltype(&::mysql_server_init) libraryInit = nullptr;  // optional: older builds lack it
    decltype(&::mysql_thread_init) threadInit = nullptr;   // optional
    decltype(&::mysql_thread_end) threadEnd = nullptr;     // optional
    decltype(&::mysql_init) init = nullptr;
    decltype(&::mysql_options) options = nullptr;
    decltype(&::mysql_real_connect) realConnect = nullptr;
    decltype(&::mysql_close) close = nullptr;
    decltype(&::mysql_character_set_name) characterSetName = nullptr;
    decltype(&::mysql_errno) errorNumber = nullptr;
    decltype(&::mysql_error) error = nullptr;
    decltype(&::mysql_real_query) realQuery = nullptr;
    decltype(&::mysql_store_result) storeResult = nullptr;
    decltype(&::mysql_next_result) nextResult = nullptr;
    decltype(&::mysql_field_count) fieldCount = nullptr;
    decltype(&::mysql_num_fields) numFields = nullptr;
    decltype(&::mysql_fetch_fields) fetchFields = nullptr;
    decltype(&::mysql_fetch_row) fetchRow = nullptr;
    decltype(&::mysql_fetch_lengths) fetchLengths = nullptr;
    decltype(&::mysql_num_rows) numRows = nullptr;
    decltype(&::mysql_data_seek) dataSeek = nullptr;
    decltype(&::mysql_free_result) freeResult = nullptr;
    decltype(&::mysql_real_escape_string) realEscapeString = nullptr;
    decltype(&::mysql_autocommit) autocommit = nullptr;
    decltype(&::mysql_commit) commit = nullptr;
    decltype(&::mysql_rollback) rollback = nullptr;
    decltype(&::mysql_thread_id) threadId = nullptr;
    decltype(&::mysql_get_socket) getSocket = nullptr;
    decltype(&::mysql_ssl_set) sslSet = nullptr;            // optional: TLS whenever offered
    decltype(&::mysql_get_ssl_cipher) sslCipher = nullptr;  // optional: the session's cipher, if any
};

// One loaded client library file and its entry points. Loading tries that
// one file only, with the file's folder as the current directory meanwhile;
// loads on several threads take turns, so that each puts back the folder
// that was current before it.
class ClientLibrary {
public:
    // Raises the plain Exception of the load errors (file missing, file not a
    // usable client library).
    static std::unique_ptr<ClientLibrary> Load(const QString &location);
    ~ClientLibrary();
    ClientLibrary(const ClientLibrary &) = delete;
    ClientLibrary &operator=(const ClientLibrary &) = delete;

    const ClientApi &Api() const { return api_; }
    // The absolute path the library was loaded from.
    const QString &Path() const { return path_; }

private:
    ClientLibrary(void *handle, QString path) : handle_(handle), path_(std::move(path)) {}
    void *handle_;
    QString path_;
    ClientApi api_;
};

// The absolute form of a LibraryLocation, as load errors name it.
QString ClientLibraryPath(const QString &location);
