#include "db/internal/session.h"

#include <atomic>

#include "db/internal/platform.h"

namespace {

const char kIsolationStatement[] = "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED";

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

std::unique_ptr<Session> Session::Open(const ClientApi &api, const SessionLogin &login) {
    if (api.libraryInit) {
        if (const int rc = api.libraryInit(0, nullptr, nullptr); rc != 0)
            throw Exception("Could not initialize the MySQL / MariaDB client library. Error No: " +
                            std::to_string(rc));
    }
    ConnectionHandle handle(api.init(nullptr), ConnectionHandleCloser{&api});
    if (!handle) throw Exception("Could not finish the call to mysql_init. Not enough memory?");

    const QByteArray charsetName(api.characterSetName(handle.get()));
    std::optional<SessionCharset> charset = SessionCharset::ForName(charsetName);
    if (!charset)
        throw EZDatabaseError("The client library's character set " + charsetName.toStdString() +
                              " cannot be converted");

    api.options(handle.get(), MYSQL_OPT_COMPRESS, nullptr);

    const QByteArray user = charset->Encode(login.user);
    const QByteArray database = charset->Encode(login.database);
    if (!api.realConnect(handle.get(), login.host.constData(), user.constData(), login.password.constData(),
                         database.isEmpty() ? nullptr : database.constData(), login.port, nullptr, 0)) {
        if (api.errorNumber(handle.get()) == 0 || api.error(handle.get())[0] == '\0')
            throw EZSQLException("Cannot connect to SQL server",
                                 static_cast<int>(api.errorNumber(handle.get())));
        throw SqlError(api, handle.get(), *charset);
    }

    std::unique_ptr<Session> session(new Session(api, std::move(handle), std::move(*charset)));
    session->Execute(QByteArray(kIsolationStatement));
    return session;
}

EZSQLException Session::LastError() const {
    return SqlError(api_, handle_.get(), charset_);
}

void Session::Execute(const QByteArray &statement) {
    if (api_.realQuery(handle_.get(), statement.constData(), static_cast<unsigned long>(statement.size())) !=
        0)
        RaiseLastError();
}

ResultHandle Session::StoreResult() {
    return ResultHandle(api_.storeResult(handle_.get()), ResultHandleFreer{&api_});
}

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
        ResultHandle result = StoreResult();
        if (!result && api_.fieldCount(handle_.get()) != 0) RaiseLastError();
    }
    DrainFurtherResults();
}

ResultSet Session::FetchResult() {
    ResultHandle result = StoreResult();
    if (!result) {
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
    DrainFurtherResults();
    return rows;
}

QByteArray Session::Escape(const QByteArray &bytes) const {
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
