#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "audit/command_hooks.h"
#include "calc/currency.h"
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

// Gives the three statements of a lost fueling their texts (once, at start-up).
void BuildLostFuelingStatements(TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens);

struct TGenerateHooks : TCommandHooks {
    std::function<bool()> Confirm;      // true for OK
    std::function<void()> RunAnalysis;  // the Analyze command, after a commit
};

// The generate command on the table's current gap row.
void GenerateLostFueling(TZConnection &connection, TGapTable &table, TAbastecimento &Abastecimento,
                         TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens, const TGenerateHooks &hooks);
