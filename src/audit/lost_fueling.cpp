#include "audit/lost_fueling.h"

#include <QStringList>
#include <memory>
#include <optional>

#include "audit/gap_check.h"
#include "audit/gap_table.h"
#include "calc/calculo.h"
#include "calc/exception.h"
#include "calc/variant.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "util/scope_exit.h"

namespace {

// The new sale's id travels from zqId to both inserts in the session
// variable @idVenda, so all three must run on one session.
const char *const kIdText = R"(SELECT @idVenda:= getId("vendas"))";

const char *const kVendasLines[] = {
    "INSERT INTO vendas",
    "SET",
    "   idVenda           = @idVenda",
    R"(  ,tipo              = "ABS")",
    R"(  ,status            = "A")",
    "  ,idBico            = :idBico",
    "  ,idVendedor        = :idVendedor",
    "  ,dtVenda           = :dtVenda",
    "  ,hrVenda           = :hrVenda",
    "  ,subtotal          = :subtotal",
    "  ,vTotal            = :vTotal",
    "  ,encerranteInicial = :encerranteInicial",
    "  ,encerranteFinal   = :encerranteFinal",
    "  ,custoVenda        = :custoVenda",
};

const char *const kItensLines[] = {
    "INSERT INTO itens_vendas",    "SET",
    "   idVenda    = @idVenda",    "  ,idItem     = 1",
    R"(  ,tipo       = "C")",      "  ,dtInclusao = :dtInclusao",
    "  ,idEstoque  = :idEstoque",  "  ,idProduto  = :idProduto",
    "  ,nome       = :nome",       "  ,un         = :un",
    "  ,cstICMS    = :cstICMS",    "  ,pICMS      = :pICMS",
    "  ,qtde       = :qtde",       "  ,custoUn    = :custoUn",
    "  ,vAquisicao = :vAquisicao", "  ,valUn      = :valUn",
    "  ,vSubTotal  = :vSubTotal",  "  ,vTotal     = :vTotal",
};

// The later sale and its first item. Only the sale id is joined into the
// text, as decimal digits.
QStringList LookupLines(std::int64_t idVendaPosterior) {
    return {
        QStringLiteral("SELECT"),
        QStringLiteral("  v.idVenda,"),
        QStringLiteral("  v.idBico,"),
        QStringLiteral("  v.dtVenda,"),
        QStringLiteral("  v.hrVenda,"),
        QStringLiteral("  i.idEstoque,"),
        QStringLiteral("  i.idProduto,"),
        QStringLiteral("  i.nome,"),
        QStringLiteral("  i.un,"),
        QStringLiteral("  i.cstICMS,"),
        QStringLiteral("  i.pICMS,"),
        QStringLiteral("  i.custoUn,"),
        QStringLiteral("  i.vAquisicao,"),
        QStringLiteral("  i.valUn"),
        QStringLiteral("FROM itens_vendas AS i"),
        QStringLiteral("  JOIN vendas     AS v  ON (v.idVenda = i.idVenda)"),
        QStringLiteral("WHERE v.idVenda = ") + QString::number(idVendaPosterior),
        QStringLiteral("  AND i.idItem = 1"),
    };
}

// A field read with AsVariant. With no row at all every field is NULL, so a
// lookup that found nothing fails on the 64-bit conversion of idVenda.
Variant VariantOf(TZQuery &zqTemp, const char *name) {
    if (zqTemp.Eof()) return Variant::Null();
    return zqTemp.FieldByName(QString::fromLatin1(name)).AsVariant();
}

void FillFromLookup(TZQuery &zqTemp, TAbastecimento &a) {
    a.IdVenda = VariantOf(zqTemp, "idVenda").ToInt64();
    a.IdBico = zqTemp.FieldByName(QStringLiteral("idBico")).AsInteger();
    a.DtVenda = zqTemp.FieldByName(QStringLiteral("dtVenda")).AsDateTime();
    a.HrVenda = zqTemp.FieldByName(QStringLiteral("hrVenda")).AsDateTime();
    a.IdEstoque = zqTemp.FieldByName(QStringLiteral("idEstoque")).AsInteger();
    a.IdProduto = VariantOf(zqTemp, "idProduto").ToInt64();
    a.Nome = zqTemp.FieldByName(QStringLiteral("nome")).AsString();
    a.Un = zqTemp.FieldByName(QStringLiteral("un")).AsString();
    a.CstICMS = zqTemp.FieldByName(QStringLiteral("cstICMS")).AsString();
    a.PICMS = zqTemp.FieldByName(QStringLiteral("pICMS")).AsCurrency();
    a.CustoUn = zqTemp.FieldByName(QStringLiteral("custoUn")).AsCurrency();
    a.VAquisicao = zqTemp.FieldByName(QStringLiteral("vAquisicao")).AsCurrency();
    a.ValUn = zqTemp.FieldByName(QStringLiteral("valUn")).AsCurrency();
}

// :idVendedor is never given a value: the lost fueling has no salesperson.
void SetSaleParams(TZQuery &zqVendas, const TAbastecimento &a, Currency qtde, Currency subTotal) {
    zqVendas.ParamByName(QStringLiteral("idBico")).AsInteger(a.IdBico);
    zqVendas.ParamByName(QStringLiteral("dtVenda")).AsDate(a.DtVenda);
    zqVendas.ParamByName(QStringLiteral("hrVenda")).AsTime(a.HrVenda);
    zqVendas.ParamByName(QStringLiteral("subtotal")).AsCurrency(subTotal);
    zqVendas.ParamByName(QStringLiteral("vTotal")).AsCurrency(subTotal);
    zqVendas.ParamByName(QStringLiteral("encerranteInicial")).AsCurrency(a.EncerranteInicial);
    zqVendas.ParamByName(QStringLiteral("encerranteFinal")).AsCurrency(a.EncerranteFinal);
    // The cost keeps four places: no rounding to cents.
    zqVendas.ParamByName(QStringLiteral("custoVenda")).AsCurrency(Currency::Product(qtde, a.CustoUn));
}

void SetItemParams(TZQuery &zqItens, const TAbastecimento &a, Currency qtde, Currency subTotal) {
    zqItens.ParamByName(QStringLiteral("dtInclusao")).AsDate(a.DtVenda);
    zqItens.ParamByName(QStringLiteral("idEstoque")).AsInteger(a.IdEstoque);
    zqItens.ParamByName(QStringLiteral("idProduto")).AsLargeInt(a.IdProduto);
    zqItens.ParamByName(QStringLiteral("nome")).AsString(a.Nome);
    zqItens.ParamByName(QStringLiteral("un")).AsString(a.Un);
    zqItens.ParamByName(QStringLiteral("cstICMS")).AsString(a.CstICMS);
    zqItens.ParamByName(QStringLiteral("pICMS")).AsCurrency(a.PICMS);
    zqItens.ParamByName(QStringLiteral("qtde")).AsCurrency(qtde);
    zqItens.ParamByName(QStringLiteral("custoUn")).AsCurrency(a.CustoUn);
    zqItens.ParamByName(QStringLiteral("vAquisicao")).AsCurrency(a.VAquisicao);
    zqItens.ParamByName(QStringLiteral("valUn")).AsCurrency(a.ValUn);
    zqItens.ParamByName(QStringLiteral("vSubTotal")).AsCurrency(subTotal);
    zqItens.ParamByName(QStringLiteral("vTotal")).AsCurrency(subTotal);
}

// Runs zqId and makes sure getId yielded an id: with none, both inserts
// would write a sale without one.
void TakeNewSaleId(TZQuery &zqId) {
    zqId.Open();
    const bool noId = zqId.Eof() || zqId.FieldCount() == 0 || zqId.Fields(0).IsNull();
    zqId.Close();
    if (noId) throw Exception("A função getId não devolveu um id para a nova venda. Nada foi gravado.");
}

// The sale and its item are written together or not at all, and only while
// the gap is still open: the check locks the later sale first, so that two
// writers on one gap take turns and the second finds the first one's sale.
// A gap no longer open is rolled back and returned. A failed statement or
// commit rolls the transaction back, and that failure is the error reported.
std::optional<GapClosed> WriteInOneTransaction(TZConnection &connection, const ListedGap &gap, TZQuery &zqId,
                                               TZQuery &zqVendas, TZQuery &zqItens) {
    Transaction transaction(connection);
    if (std::optional<GapClosed> closed = CheckGapStillOpen(connection, gap)) return closed;
    TakeNewSaleId(zqId);
    zqVendas.ExecSQL();
    zqItens.ExecSQL();
    transaction.Commit();
    return std::nullopt;
}

}  // namespace

void BuildLostFuelingStatements(TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens) {
    zqId.SQL().SetText(QString::fromLatin1(kIdText));

    zqVendas.SQL().Clear();
    for (const char *line : kVendasLines) zqVendas.SQL().Add(QString::fromLatin1(line));

    zqItens.SQL().Clear();
    for (const char *line : kItensLines) zqItens.SQL().Add(QString::fromLatin1(line));
}

void GenerateLostFueling(TZConnection &connection, TGapTable &table, TAbastecimento &Abastecimento,
                         TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens, const GenerateHooks &hooks) {
    // Freed after the cursor is reset, on every way out.
    std::unique_ptr<TZQuery> zqTemp;
    const ScopeExit resetCursor([&hooks] {
        if (hooks.resetCursor) hooks.resetCursor();
    });

    // An empty grid has no gap to write.
    if (table.IsEmpty()) return;
    if (!hooks.confirm || !hooks.confirm()) return;
    if (hooks.setWaitCursor) hooks.setWaitCursor();

    zqTemp = std::make_unique<TZQuery>();
    zqTemp->SetConnection(&connection);
    zqTemp->SQL().SetLines(LookupLines(table.Field(TGapTable::idVendaPosterior).AsLargeInt()));
    zqTemp->Open();
    FillFromLookup(*zqTemp, Abastecimento);

    // The gap row holds both readings as Currency; the round trip through a
    // double gives them back exactly.
    Abastecimento.EncerranteInicial =
        Currency::FromDouble(table.Field(TGapTable::EncerranteInicial).AsFloat());
    Abastecimento.EncerranteFinal = Currency::FromDouble(table.Field(TGapTable::EncerranteFinal).AsFloat());

    const Currency qtde = Abastecimento.EncerranteFinal - Abastecimento.EncerranteInicial;
    const Currency subTotal =
        TCalculo::Arredondamento(Currency::ProductAsDouble(qtde, Abastecimento.ValUn), -2).ToCurrency();

    SetSaleParams(zqVendas, Abastecimento, qtde, subTotal);
    SetItemParams(zqItens, Abastecimento, qtde, subTotal);

    const std::optional<GapClosed> closed =
        WriteInOneTransaction(connection, ListedGapOf(table), zqId, zqVendas, zqItens);
    if (!closed) {
        if (hooks.runAnalysis) hooks.runAnalysis();
        return;
    }

    // Nothing was written. The list is brought up to date before the operator
    // hears why; should that fail, the refusal is still what is reported.
    try {
        if (hooks.runAnalysis) hooks.runAnalysis();
    } catch (...) {
    }
    throw GapClosedError(GapClosedMessage(*closed).toStdString());
}

QString GapClosedMessage(const GapClosed &closed) {
    if (closed.ClosedBy)
        return QStringLiteral("Esta quebra já foi fechada pela venda %1. Nada foi gravado.")
            .arg(*closed.ClosedBy);
    return QStringLiteral(
        "Esta quebra não está mais aberta: as vendas dela mudaram desde a análise. Nada foi gravado.");
}
