#include "db/query.h"

#include <algorithm>

#include "db/param_literal.h"
#include "db/session.h"

TZQuery::TZQuery(TZConnection *connection) {
    sql_.onChange_ = [this] { TextChanged(); };
    TextChanged();
    SetConnection(connection);
}

TZQuery::~TZQuery() {
    Close();
    if (connection_) connection_->Detach(this);
}

void TZQuery::SetConnection(TZConnection *connection) {
    if (connection == connection_) return;
    SessionEnded();
    if (connection_) connection_->Detach(this);
    connection_ = connection;
    if (connection_) connection_->Attach(this);
}

void TZQuery::TextChanged() {
    preparedSession_ = 0;
    preparedPieces_.clear();
    try {
        statement_ = ParseStatement(sql_.Text());
        textError_.reset();
    } catch (const EZDatabaseError &error) {
        statement_ = ParsedStatement{};
        textError_ = error;
        throw;
    }
    // Re-derive the parameters; a name still in the text keeps its value.
    std::vector<std::unique_ptr<TZParam>> params;
    params.reserve(statement_.names.size());
    for (const QString &name : statement_.names) {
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
    preparedSession_ = 0;
    preparedPieces_.clear();
}

QByteArray TZQuery::BuildStatement(Session &session) const {
    QByteArray text = preparedPieces_.front();
    for (std::size_t i = 0; i < statement_.places.size(); ++i) {
        const TZParam &param = *params_[static_cast<std::size_t>(statement_.places[i])];
        if (param.ValueKind() == TZParam::Kind::String)
            text += '\'' + session.Escape(session.Charset().Encode(param.StringValue())) + '\'';
        else
            text += ParamLiteral(param).toLatin1();
        text += preparedPieces_[i + 1];
    }
    return text;
}

Session &TZQuery::PrepareAndSend() {
    if (textError_) throw *textError_;
    if (!connection_) throw EZDatabaseError("The query has no connection");
    Session &session = connection_->ActiveSession();
    if (preparedSession_ != session.Serial()) {
        preparedPieces_.clear();
        for (const QString &piece : statement_.pieces)
            preparedPieces_.push_back(session.Charset().Encode(piece));
        preparedSession_ = session.Serial();
    }
    const QByteArray statement = BuildStatement(session);
    lastStatement_ = session.Charset().Decode(statement);
    session.Execute(statement);
    return session;
}

void TZQuery::ExecSQL() {
    try {
        PrepareAndSend().DiscardResults();
    } catch (const EZSQLException &error) {
        if (connection_) connection_->StatementFailed(error);
        throw;
    }
}

void TZQuery::Open() {
    Close();
    ResultSet rows;
    try {
        rows = PrepareAndSend().FetchResult();
    } catch (const EZSQLException &error) {
        if (connection_) connection_->StatementFailed(error);
        throw;
    }
    rows_ = std::move(rows);
    for (std::size_t c = 0; c < rows_.Columns().size(); ++c)
        fields_.push_back(std::make_unique<TZField>(&rows_, c, rows_.Columns()[c].label));
    active_ = true;
}

void TZQuery::Close() {
    fields_.clear();
    rows_ = ResultSet{};
    active_ = false;
}

void TZQuery::First() {
    rows_.First();
}

void TZQuery::Next() {
    rows_.Next();
}

bool TZQuery::Eof() const {
    return !active_ || rows_.Eof();
}

int TZQuery::RecordCount() const {
    return static_cast<int>(rows_.RowCount());
}

TZField &TZQuery::FieldByName(const QString &name) {
    for (const auto &field : fields_)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return *field;
    throw EZDatabaseError(QStringLiteral("Field '%1' not found").arg(name).toStdString());
}

TZField &TZQuery::Fields(int index) {
    if (index < 0 || index >= FieldCount())
        throw EZDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return *fields_[static_cast<std::size_t>(index)];
}
