#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "db/connection.h"
#include "db/errors.h"
#include "db/field.h"
#include "db/param.h"
#include "db/sql_strings.h"

class Session;

// A query object bound to the connection. Its text is parsed for
// parameters when it changes; the statement is prepared once per session
// and sent with the parameters' values written into its text.
class TZQuery {
public:
    explicit TZQuery(TZConnection *connection = nullptr);
    ~TZQuery();  // discards the rows and unbinds from the connection
    TZQuery(const TZQuery &) = delete;
    TZQuery &operator=(const TZQuery &) = delete;

    void SetConnection(TZConnection *connection);
    TZConnection *Connection() const { return connection_; }
    TZSQLStrings &SQL() { return sql_; }

    // Raises EZDatabaseError "Parameter '<name>' not found" for an unknown name.
    TZParam &ParamByName(const QString &name);  // letter case does not matter
    int ParamCount() const { return static_cast<int>(params_.size()); }

    void ExecSQL();  // rows the statement yields are fetched and discarded
    void Open();     // an open query is closed and run again
    void Close();
    bool Active() const { return active_; }

    void First();
    void Next();
    bool Eof() const;
    int RecordCount() const;
    // Raises EZDatabaseError "Field '<name>' not found" for an unknown label.
    TZField &FieldByName(const QString &name);  // letter case does not matter
    // The field of a result column by its position, from 0; raises
    // EZDatabaseError "List index out of bounds (<index>)" past the last.
    TZField &Fields(int index);
    int FieldCount() const { return static_cast<int>(fields_.size()); }

    // The statement text as it was last sent to the server (UTF-16).
    QString LastStatementText() const { return lastStatement_; }

private:
    void TextChanged();
    void SessionEnded();  // the connection's session closed
    // The statement's text for the session, prepared for it first if needed.
    QByteArray PreparedStatement(Session &session);
    // Sends the statement and lets receive take its results; an error that
    // means the server dropped the session is told to the connection first.
    void RoundTrip(const std::function<void(Session &)> &receive);
    QByteArray BuildStatement(Session &session) const;

    // The parsed statement, its prepared form and the rows: the layer's own;
    // also what the connection tells the query.
    struct Impl;

    TZConnection *connection_ = nullptr;
    TZSQLStrings sql_;
    std::unique_ptr<Impl> d;
    std::optional<EZDatabaseError> textError_;      // the last text change failed
    std::vector<std::unique_ptr<TZParam>> params_;  // in the order of the statement's names
    std::vector<std::unique_ptr<TZField>> fields_;
    bool active_ = false;
    QString lastStatement_;
};
