/*
 * Runs a parameterised SQL text over a connection and holds the rows it returns. A changed text is
 * parsed at once into fixed pieces and parameter places; before sending, the pieces are encoded
 * once per session and joined with the parameter values. ExecSQL and Open share one round trip and
 * differ in how they receive the results. The end of a session drops both the rows and the encoded
 * pieces.
 */
#include "db/query.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "db/internal/param_literal.h"
#include "db/internal/query_channel.h"
#include "db/internal/result_set.h"
#include "db/internal/session.h"
#include "db/internal/sql_tokenizer.h"

// The connection's channel holds a raw pointer to this object, so it must be unbound before it is
// destroyed. After ConnectionGone the pointer to the connection is null, and the query's
// destructor skips the unbinding.
struct TZQuery::Impl final : BoundQuery {
    explicit Impl(TZQuery &owner) : query(owner) {}
    void SessionEnded() override { query.SessionEnded(); }
    void ConnectionGone() override { query.connection_ = nullptr; }

    TZQuery &query;
    ParsedStatement statement;
    // The prepared form: the fixed pieces in the session's character set.
    std::uint64_t preparedSession = 0;
    std::vector<QByteArray> preparedPieces;
    ResultSet rows;
};

TZQuery::TZQuery(TZConnection *connection) : d(std::make_unique<Impl>(*this)) {
    sql_.onChange_ = [this] { TextChanged(); };
    // Parses the still empty text, so that the statement has its one piece from the start.
    TextChanged();
    SetConnection(connection);
}

TZQuery::~TZQuery() {
    Close();
    if (connection_) connection_->Queries().Unbind(d.get());
}

void TZQuery::SetConnection(TZConnection *connection) {
    if (connection == connection_) return;
    // Rows and encoded pieces belong to the old connection's session, so they go before the
    // pointer changes.
    SessionEnded();
    if (connection_) connection_->Queries().Unbind(d.get());
    connection_ = connection;
    if (connection_) connection_->Queries().Bind(d.get());
}

// A parse error is thrown to whoever changed the text and also kept, so that a later send raises
// it again. The parameters are untouched in that case, and their values survive until the text is
// corrected.
void TZQuery::TextChanged() {
    d->preparedSession = 0;
    d->preparedPieces.clear();
    try {
        d->statement = ParseStatement(sql_.Text());
        textError_.reset();
    } catch (const EZDatabaseError &error) {
        d->statement = ParsedStatement{};
        textError_ = error;
        throw;
    }
    // Re-derive the parameters; a name still in the text keeps its value.
    std::vector<std::unique_ptr<TZParam>> params;
    params.reserve(d->statement.names.size());
    for (const QString &name : d->statement.names) {
        // Entries already moved out are null, hence the test of p. Going from ":a, :b" to ":B, :c"
        // moves b over with its value and old spelling, creates c and drops a.
        auto kept = std::find_if(params_.begin(), params_.end(), [&](const std::unique_ptr<TZParam> &p) {
            return p && p->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        params.push_back(kept != params_.end() ? std::move(*kept) : std::make_unique<TZParam>(name));
    }
    params_ = std::move(params);
}

TZParam &TZQuery::ParamByName(const QString &name) {
    for (const auto &param : params_)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0) return *param;
    throw EZDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name).toStdString());
}

void TZQuery::SessionEnded() {
    Close();
    d->preparedSession = 0;
    d->preparedPieces.clear();
}

// Pieces and values alternate, so there must be one more piece than places. A name used twice is
// one parameter: "x = :a OR y = :a" with the string k gives "x = 'k' OR y = 'k'".
QByteArray TZQuery::BuildStatement(Session &session) const {
    QByteArray text = d->preparedPieces.front();
    for (std::size_t i = 0; i < d->statement.places.size(); ++i) {
        const TZParam &param = *params_[static_cast<std::size_t>(d->statement.places[i])];
        // Encoding comes before escaping, because in sets such as sjis the second byte of a
        // character can equal a backslash.
        if (param.ValueKind() == TZParam::Kind::String)
            text += '\'' + session.Escape(session.Charset().Encode(param.StringValue())) + '\'';
        else
            text += ParamLiteral(param).toLatin1();
        text += d->preparedPieces[i + 1];
    }
    return text;
}

QByteArray TZQuery::PreparedStatement(Session &session) {
    if (d->preparedSession != session.Serial()) {
        d->preparedPieces.clear();
        for (const QString &piece : d->statement.pieces)
            d->preparedPieces.push_back(session.Charset().Encode(piece));
        d->preparedSession = session.Serial();
    }
    const QByteArray statement = BuildStatement(session);
    // Decoded from the bytes to be sent, so it shows any '?' put in by the encoding, and it is set
    // even if the server then rejects the statement.
    lastStatement_ = session.Charset().Decode(statement);
    return statement;
}

void TZQuery::RoundTrip(const std::function<void(Session &)> &receive) {
    if (textError_) throw *textError_;
    if (!connection_) throw EZDatabaseError("The query has no connection");
    try {
        QueryChannel &channel = connection_->Queries();
        Session &session = channel.ActiveSession();
        // Built before Run, so the work handed over does not read the query's parameters.
        const QByteArray statement = PreparedStatement(session);
        channel.Run([&] {
            session.Execute(statement);
            receive(session);
        });
    } catch (const EZSQLException &error) {
        if (connection_) connection_->Queries().Failed(error);
        throw;
    }
}

void TZQuery::ExecSQL() {
    RoundTrip([](Session &session) { session.DiscardResults(); });
}

void TZQuery::Open() {
    Close();
    ResultSet rows;
    RoundTrip([&rows](Session &session) { rows = session.FetchResult(); });
    // The rows are taken over only after a successful round trip; after an error the query stays
    // closed.
    d->rows = std::move(rows);
    for (std::size_t c = 0; c < d->rows.Columns().size(); ++c)
        fields_.push_back(std::make_unique<TZField>(&d->rows, c, d->rows.Columns()[c].label));
    active_ = true;
}

void TZQuery::Close() {
    // The fields point into the rows, so they are destroyed first.
    fields_.clear();
    d->rows = ResultSet{};
    active_ = false;
}

void TZQuery::First() {
    d->rows.First();
}

void TZQuery::Next() {
    d->rows.Next();
}

bool TZQuery::Eof() const {
    return !active_ || d->rows.Eof();
}

int TZQuery::RecordCount() const {
    return static_cast<int>(d->rows.RowCount());
}

TZField &TZQuery::FieldByName(const QString &name) {
    // With duplicate labels the first column wins; later ones can be reached by position.
    for (const auto &field : fields_)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return *field;
    throw EZDatabaseError(QStringLiteral("Field '%1' not found").arg(name).toStdString());
}

TZField &TZQuery::Fields(int index) {
    if (index < 0 || index >= FieldCount())
        throw EZDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return *fields_[static_cast<std::size_t>(index)];
}
