// Statement texts split at their parameter places, and the places filled
// with the texts parameters write, as a query builds what it sends.
// Character parameters are left out: their text is the client library's
// escaping, which needs a session.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "db/errors.h"
#include "db/internal/param_literal.h"
#include "db/internal/session_charset.h"
#include "db/internal/sql_tokenizer.h"
#include "db/param.h"
#include "db/sql_strings.h"

namespace {

constexpr const char *kCharsets[] = {"utf8mb4", "utf8mb3", "latin1", "ascii", "cp1250", "big5"};

TZParam MakeParam(const QString &name, FuzzedDataProvider &input) {
    TZParam param(name);
    switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0:
            param.AsInteger(input.ConsumeIntegral<std::int32_t>());
            break;
        case 1:
            param.AsLargeInt(input.ConsumeIntegral<std::int64_t>());
            break;
        case 2:
            param.AsCurrency(Currency::FromRaw(input.ConsumeIntegral<std::int64_t>()));
            break;
        case 3:
            param.AsDate(input.ConsumeFloatingPoint<double>());
            break;
        case 4:
            param.AsTime(input.ConsumeFloatingPoint<double>());
            break;
        default:
            break;  // never set: NULL
    }
    return param;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    TZSQLStrings sql;
    sql.SetText(QString::fromUtf8(input.ConsumeRandomLengthString()));
    ParsedStatement statement;
    try {
        statement = ParseStatement(sql.Text());
    } catch (const EZDatabaseError &) {
        return 0;  // a colon followed by something that is no parameter
    }
    if (statement.pieces.size() != static_cast<qsizetype>(statement.places.size() + 1)) std::abort();
    std::vector<bool> used(static_cast<std::size_t>(statement.names.size()));
    for (const int place : statement.places) {
        if (place < 0 || place >= statement.names.size()) std::abort();
        used[static_cast<std::size_t>(place)] = true;
    }
    for (const bool u : used)
        if (!u) std::abort();

    // The pieces in the session's character set, the places filled in between.
    const auto charset = SessionCharset::ForName(
        kCharsets[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kCharsets) - 1)]);
    if (!charset) std::abort();
    std::vector<TZParam> params;
    for (const QString &name : statement.names) params.push_back(MakeParam(name, input));
    QByteArray text = charset->Encode(statement.pieces.front());
    for (std::size_t i = 0; i < statement.places.size(); ++i) {
        text += ParamLiteral(params[static_cast<std::size_t>(statement.places[i])]).toLatin1();
        text += charset->Encode(statement.pieces[static_cast<qsizetype>(i + 1)]);
    }
    charset->Decode(text);
    return 0;
}
