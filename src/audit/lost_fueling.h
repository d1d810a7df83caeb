#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "audit/command_hooks.h"
#include "calc/currency.h"
#include "calc/exception.h"
#include "db/date_time.h"

class TGapTable;
class TZConnection;
class TZQuery;

// One lost fueling: the sale and item data written for a gap.
struct TAbastecimento {
    std::int64_t IdVenda = 0;
    std::int32_t IdBico = 0;
    TDateTime DtVenda = 0;
    TDateTime HrVenda = 0;
    Currency EncerranteInicial;
    Currency EncerranteFinal;
    std::int32_t IdEstoque = 0;
    std::int64_t IdProduto = 0;
    QString Nome;
    QString Un;
    QString CstICMS;
    Currency PICMS;
    Currency CustoUn;
    Currency VAquisicao;
    Currency ValUn;
};

// Gives the three statements of a lost fueling their texts (once, at start-up;
// the statements are already bound to the connection). Any earlier text is
// replaced.
void BuildLostFuelingStatements(TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens);

struct GenerateHooks : CommandHooks {
    std::function<bool()> confirm;      // true for OK; without it nothing is written
    std::function<void()> runAnalysis;  // the Analyze command, after a commit
};

struct GapClosed;

// The gap was closed by someone else between the analysis and the write:
// nothing was written. The message says so in Portuguese for the operator.
class GapClosedError : public Exception {
public:
    using Exception::Exception;
};

// The operator's text for a gap found closed.
QString GapClosedMessage(const GapClosed &closed);

// The generate command on the table's current gap row: asks, looks up the
// later sale's first item, and writes the sale and its item in one
// transaction, then re-runs the analysis. Any error propagates after the
// cursor is reset; a failed statement or commit is rolled back first, and the
// error reported is always that first failure, never the roll-back's own.
// An empty table asks nothing and writes nothing. Inside the transaction the
// gap is checked to be still open (see CheckGapStillOpen); when it is not,
// nothing is written, the analysis runs again and GapClosedError is raised. A
// getId that yields no id raises an error after the roll-back.
void GenerateLostFueling(TZConnection &connection, TGapTable &table, TAbastecimento &Abastecimento,
                         TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens, const GenerateHooks &hooks);
