#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "calc/currency.h"
#include "calc/variant.h"
#include "db/date_time.h"

class TZConnection;

// A named statement parameter. Each setter gives it a value and a kind; the
// value stays until set again. A parameter never set is written as NULL.
class TZParam {
public:
    void AsInteger(std::int32_t value);
    void AsLargeInt(std::int64_t value);
    void AsCurrency(Currency value);
    void AsDate(TDateTime value);
    void AsTime(TDateTime value);
    void AsString(const QString &value);
    void Clear();  // back to "no value" (NULL)

    const QString &Name() const;
    // implementation-defined members follow
};

// One column of the current result row.
class TZField {
public:
    Currency AsCurrency() const;   // NULL reads 0
    TDateTime AsDateTime() const;  // NULL reads day 0
    std::int32_t AsInteger() const;  // NULL reads 0
    QString AsString() const;      // NULL reads empty
    Variant AsVariant() const;     // NULL reads the null variant
    QString Text() const;          // NULL reads empty
    bool IsNull() const;
    const QString &FieldName() const;
    // implementation-defined members follow
};

// The statement text as a list of lines; every change re-derives the
// parameters (and may raise "Incorrect token followed by ":"").
class TZSQLStrings {
public:
    void Add(const QString &line);
    void Clear();
    void SetText(const QString &text);  // replaces the lines with those of text
    QString Text() const;               // the lines, each ended by CR LF
    int Count() const;
    // implementation-defined members follow
};

// A query object bound to the connection.
class TZQuery {
public:
    explicit TZQuery(TZConnection *connection = nullptr);
    ~TZQuery();
    TZQuery(const TZQuery &) = delete;
    TZQuery &operator=(const TZQuery &) = delete;

    void SetConnection(TZConnection *connection);
    TZSQLStrings &SQL();

    TZParam &ParamByName(const QString &name);  // letter case does not matter
    int ParamCount() const;

    void ExecSQL();
    void Open();
    void Close();
    bool Active() const;

    void First();
    void Next();
    bool Eof() const;
    int RecordCount() const;
    TZField &FieldByName(const QString &name);

    // The statement text as it was last sent to the server (UTF-16).
    QString LastStatementText() const;
};
