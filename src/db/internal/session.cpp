#include "db/internal/session.h"

#include <atomic>
#include <optional>

#include "db/connection_settings.h"

#include "db/internal/platform.h"

namespace {

const char kIsolationStatement[] = "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED";

// Counts from 1, so 0 is no session's serial. The counter is atomic, so sessions opened on
// different threads still get different numbers.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

EZSQLException SqlError(const ClientApi &api, MYSQL *mysql, const SessionCharset &charset) {
    const int number = static_cast<int>(api.errorNumber(mysql));
    const QString text = charset.Decode(QByteArrayView(api.error(mysql))).trimmed();
    return EZSQLException(QStringLiteral("SQL Error: %1").arg(text).toStdString(), number);
}

}  // namespace

Session::Session(const ClientApi &api, ConnectionHandle handle, SessionCharset charset)
    : api_(api), handle_(std::move(handle)), charset_(std::move(charset)), serial_(NextSerial()) {}

namespace {

bool IsLocalHostName(const QByteArray &host) {
    return host.compare("localhost", Qt::CaseInsensitive) == 0;
}

void InitialiseLibrary(const ClientApi &api) {
    if (!api.libraryInit) return;
    if (const int rc = api.libraryInit(0, nullptr, nullptr); rc != 0)
        throw Exception("Could not initialize the MySQL / MariaDB client library. Error No: " +
                        std::to_string(rc));
}

// The options of one attempt: the compressed protocol, the way to the
// server, a bound on the wait for its greeting, and TLS whenever the server
// offers it (a condition, and verified, where the login says so).
void SetOptions(const ClientApi &api, MYSQL *mysql, const SessionLogin &login, mysql_protocol_type protocol) {
    api.options(mysql, MYSQL_OPT_COMPRESS, nullptr);
    const unsigned way = protocol;
    api.options(mysql, MYSQL_OPT_PROTOCOL, &way);
    const unsigned timeout = kConnectTimeoutSeconds;
    api.options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    if (protocol != MYSQL_PROTOCOL_TCP) return;
    if (api.sslSet) api.sslSet(mysql, nullptr, nullptr, nullptr, nullptr, nullptr);
    const my_bool on = 1;
    if (login.requireTls) api.options(mysql, MYSQL_OPT_SSL_ENFORCE, &on);
    if (!login.tlsCaFile.isEmpty()) {
        api.options(mysql, MYSQL_OPT_SSL_CA, login.tlsCaFile.constData());
        api.options(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
    }
}

// A failed mysql_real_connect as the layer raises it. A session lost while
// connecting is a port that accepted and did not answer in time.
EZSQLException ConnectError(const ClientApi &api, MYSQL *mysql, const SessionCharset &charset) {
    if (api.errorNumber(mysql) == 0 || api.error(mysql)[0] == '\0')
        return EZSQLException("Cannot connect to SQL server", static_cast<int>(api.errorNumber(mysql)));
    EZSQLException error = SqlError(api, mysql, charset);
    if (error.Kind() == ServerError::SessionLost)
        return EZSQLException(error.Message(), error.ErrorCode(), ServerError::NoAnswer);
    return error;
}

// Whether the server behind the local socket is the one that listens on
// the port: it says it listens on TCP, on that port.
bool SocketServerHoldsPort(const ClientApi &api, MYSQL *mysql, unsigned port) {
    static const char kProbe[] = "SELECT @@port, @@skip_networking";
    if (api.realQuery(mysql, kProbe, sizeof kProbe - 1) != 0) return false;
    const ResultHandle result(api.storeResult(mysql), ResultHandleFreer{&api});
    if (!result) return false;
    const MYSQL_ROW row = api.fetchRow(result.get());
    return row && row[0] && row[1] && QByteArray(row[0]) == QByteArray::number(port) &&
           QByteArray(row[1]) == "0";
}

}  // namespace

std::unique_ptr<Session> Session::Open(const ClientApi &api, const SessionLogin &login) {
    InitialiseLibrary(api);
    // The port typed is always obeyed: "localhost" goes over TCP like any
    // other host. A login the server refuses there (an account that only
    // takes the local socket's peer) may go through the socket instead,
    // but only to the server that holds that very port.
    std::optional<EZSQLException> tcpError;
    try {
        return OpenOver(api, login, MYSQL_PROTOCOL_TCP);
    } catch (const EZSQLException &error) {
        if (!IsLocalHostName(login.host) || login.requireTls || error.Kind() != ServerError::AccessDenied)
            throw;
        tcpError = error;
    }
    try {
        if (std::unique_ptr<Session> local = OpenOver(api, login, MYSQL_PROTOCOL_SOCKET)) return local;
    } catch (const Exception &) {
    }
    throw *tcpError;
}

std::unique_ptr<Session> Session::OpenOver(const ClientApi &api, const SessionLogin &login,
                                           mysql_protocol_type protocol) {
    ConnectionHandle handle(api.init(nullptr), ConnectionHandleCloser{&api});
    if (!handle) throw Exception("Could not finish the call to mysql_init. Not enough memory?");

    const QByteArray charsetName(api.characterSetName(handle.get()));
    std::optional<SessionCharset> charset = SessionCharset::ForName(charsetName);
    if (!charset)
        throw EZDatabaseError("The client library's character set " + charsetName.toStdString() +
                              " cannot be converted");

    SetOptions(api, handle.get(), login, protocol);
    const QByteArray user = charset->Encode(login.user);
    const QByteArray database = charset->Encode(login.database);
    if (!api.realConnect(handle.get(), login.host.constData(), user.constData(), login.password.constData(),
                         database.isEmpty() ? nullptr : database.constData(), login.port, nullptr, 0))
        throw ConnectError(api, handle.get(), *charset);
    if (protocol == MYSQL_PROTOCOL_SOCKET && !SocketServerHoldsPort(api, handle.get(), login.port)) return {};

    std::unique_ptr<Session> session(new Session(api, std::move(handle), std::move(*charset)));
    // The server may have given no TLS although it was asked for: then the
    // session is not the one the login demands.
    if (login.requireTls && session->TlsCipher().isEmpty())
        throw EZSQLException("SQL Error: TLS/SSL error: TLS is required, but the server does not offer it", 0,
                             ServerError::TlsNotOffered);
    session->Execute(QByteArray(kIsolationStatement));
    return session;
}

QByteArray Session::TlsCipher() const {
    const char *cipher = api_.sslCipher ? api_.sslCipher(handle_.get()) : nullptr;
    return cipher ? QByteArray(cipher) : QByteArray();
}

EZSQLException Session::LastError() const {
    EZSQLException error = SqlError(api_, handle_.get(), charset_);
    // On a session already open, a TLS error is the connection ending under
    // the TLS layer (the server killed it, the network dropped it): with TLS,
    // that is how a lost session reports itself.
    if (error.Kind() == ServerError::TlsFailed)
        return EZSQLException(error.Message(), error.ErrorCode(), ServerError::SessionLost);
    return error;
}

void Session::Execute(const QByteArray &statement) {
    if (api_.realQuery(handle_.get(), statement.constData(), static_cast<unsigned long>(statement.size())) !=
        0)
        RaiseLastError();
}

ResultHandle Session::StoreResult() {
    return ResultHandle(api_.storeResult(handle_.get()), ResultHandleFreer{&api_});
}

// Starts by moving on to the next result, so the current one must already have been taken.
// nextResult gives 0 for another result, -1 for no more and a positive number for an error.
void Session::DrainFurtherResults() {
    for (;;) {
        const int more = api_.nextResult(handle_.get());
        if (more > 0) RaiseLastError();
        if (more < 0) return;
        ResultHandle result = StoreResult();
        if (!result && api_.fieldCount(handle_.get()) != 0) RaiseLastError();
    }
}

void Session::DiscardResults() {
    {
        // No result is normal for a statement such as UPDATE, whose field count is 0. A non-zero
        // count means that rows were due and could not be stored. The block frees this result
        // before the next one is fetched.
        ResultHandle result = StoreResult();
        if (!result && api_.fieldCount(handle_.get()) != 0) RaiseLastError();
    }
    DrainFurtherResults();
}

ResultSet Session::FetchResult() {
    ResultHandle result = StoreResult();
    if (!result) {
        // Saved before draining, whose calls overwrite the error number. It is 0 when the
        // statement simply had no rows to return.
        const int number = static_cast<int>(api_.errorNumber(handle_.get()));
        DrainFurtherResults();
        throw EZSQLException("Cannot retrieve Resultset data", number);
    }

    const unsigned columnCount = api_.numFields(result.get());
    const MYSQL_FIELD *fields = api_.fetchFields(result.get());
    std::vector<ResultColumn> columns;
    columns.reserve(columnCount);
    for (unsigned c = 0; c < columnCount; ++c) {
        const MYSQL_FIELD &field = fields[c];
        columns.push_back(
            {charset_.Decode(QByteArrayView(field.name, field.name_length)),
             ColumnKindOf(field.type, field.flags, field.decimals, field.length, field.charsetnr)});
    }
    // The rows stay where the library stored them; values are parsed as read.
    ResultSet rows(std::move(result), std::move(columns), charset_);
    // The first result is already in client memory, so reading on does not disturb it; if this
    // raises, rows frees it.
    DrainFurtherResults();
    return rows;
}

QByteArray Session::Escape(const QByteArray &bytes) const {
    // Worst case: each byte gains an escape and a terminating zero follows, so 3 bytes need 7. The
    // returned length leaves out the zero, and no surrounding quotes are added.
    QByteArray escaped(bytes.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long length = api_.realEscapeString(handle_.get(), escaped.data(), bytes.constData(),
                                                       static_cast<unsigned long>(bytes.size()));
    if (length == static_cast<unsigned long>(-1)) RaiseLastError();
    escaped.truncate(static_cast<qsizetype>(length));
    return escaped;
}

unsigned long Session::ThreadId() const {
    return api_.threadId(handle_.get());
}

void Session::ShutdownSocket() {
    ShutdownClientSocket(api_.getSocket(handle_.get()));
}

bool Session::SetAutoCommit(bool on) {
    return api_.autocommit(handle_.get(), on ? 1 : 0) == 0;
}

bool Session::Commit() {
    return api_.commit(handle_.get()) == 0;
}

bool Session::Rollback() {
    return api_.rollback(handle_.get()) == 0;
}
