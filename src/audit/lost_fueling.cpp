#include "audit/lost_fueling.h"

#include <QStringList>
#include <memory>
#include <optional>

#include "audit/gap_check.h"
#include "audit/gap_judgement.h"
#include "calc/cents.h"
#include "calc/exception.h"
#include "calc/variant.h"
#include "db/connection.h"
#include "db/errors.h"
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

// Every value the lost fueling writes, from the lookup's row and the gap.
LostFuelingPlan PlanFromLookup(TZQuery &zqTemp, const Gap &gap, TAbastecimento &Abastecimento) {
    FillFromLookup(zqTemp, Abastecimento);
    Abastecimento.EncerranteInicial = gap.EncerranteInicial;
    Abastecimento.EncerranteFinal = gap.EncerranteFinal;
    LostFuelingPlan plan;
    plan.Abastecimento = Abastecimento;
    plan.qtde = Abastecimento.EncerranteFinal - Abastecimento.EncerranteInicial;
    plan.subTotal = RoundedToCentsAmount(Currency::ProductAsDouble(plan.qtde, Abastecimento.ValUn));
    // The cost keeps four places: no rounding to cents.
    plan.custoVenda = Currency::Product(plan.qtde, Abastecimento.CustoUn);
    return plan;
}

// :idVendedor is never given a value: the lost fueling has no salesperson.
void SetSaleParams(TZQuery &zqVendas, const LostFuelingPlan &plan) {
    const TAbastecimento &a = plan.Abastecimento;
    zqVendas.ParamByName(QStringLiteral("idBico")).AsInteger(a.IdBico);
    zqVendas.ParamByName(QStringLiteral("dtVenda")).AsDate(a.DtVenda);
    zqVendas.ParamByName(QStringLiteral("hrVenda")).AsTime(a.HrVenda);
    zqVendas.ParamByName(QStringLiteral("subtotal")).AsCurrency(plan.subTotal);
    zqVendas.ParamByName(QStringLiteral("vTotal")).AsCurrency(plan.subTotal);
    zqVendas.ParamByName(QStringLiteral("encerranteInicial")).AsCurrency(a.EncerranteInicial);
    zqVendas.ParamByName(QStringLiteral("encerranteFinal")).AsCurrency(a.EncerranteFinal);
    zqVendas.ParamByName(QStringLiteral("custoVenda")).AsCurrency(plan.custoVenda);
}

void SetItemParams(TZQuery &zqItens, const LostFuelingPlan &plan) {
    const TAbastecimento &a = plan.Abastecimento;
    zqItens.ParamByName(QStringLiteral("dtInclusao")).AsDate(a.DtVenda);
    zqItens.ParamByName(QStringLiteral("idEstoque")).AsInteger(a.IdEstoque);
    zqItens.ParamByName(QStringLiteral("idProduto")).AsLargeInt(a.IdProduto);
    zqItens.ParamByName(QStringLiteral("nome")).AsString(a.Nome);
    zqItens.ParamByName(QStringLiteral("un")).AsString(a.Un);
    zqItens.ParamByName(QStringLiteral("cstICMS")).AsString(a.CstICMS);
    zqItens.ParamByName(QStringLiteral("pICMS")).AsCurrency(a.PICMS);
    zqItens.ParamByName(QStringLiteral("qtde")).AsCurrency(plan.qtde);
    zqItens.ParamByName(QStringLiteral("custoUn")).AsCurrency(a.CustoUn);
    zqItens.ParamByName(QStringLiteral("vAquisicao")).AsCurrency(a.VAquisicao);
    zqItens.ParamByName(QStringLiteral("valUn")).AsCurrency(a.ValUn);
    zqItens.ParamByName(QStringLiteral("vSubTotal")).AsCurrency(plan.subTotal);
    zqItens.ParamByName(QStringLiteral("vTotal")).AsCurrency(plan.subTotal);
}

// Runs zqId and makes sure getId yielded an id: with none, or with 0 or
// less, both inserts would write a sale no other program can tell apart.
std::int64_t TakeNewSaleId(TZQuery &zqId) {
    zqId.Open();
    const bool noId = zqId.Eof() || zqId.FieldCount() == 0 || zqId.Fields(0).IsNull() ||
                      zqId.Fields(0).AsVariant().ToInt64() <= 0;
    const std::int64_t id = noId ? 0 : zqId.Fields(0).AsVariant().ToInt64();
    zqId.Close();
    if (noId) throw Exception("A função getId não devolveu um id para a nova venda. Nada foi gravado.");
    return id;
}

// The write waits this long at most for another window's lock on the gap.
void BoundLockWait(TZConnection &connection) {
    TZQuery setting(&connection);
    setting.SQL().SetText(QStringLiteral("SET SESSION innodb_lock_wait_timeout = ") +
                          QString::number(kLockWaitSeconds));
    setting.ExecSQL();
}

// The sale and its item are written together or not at all, and only while
// the gap is still open: the check locks the later sale first, so that two
// writers on one gap take turns and the second finds the first one's sale.
// A gap no longer open is rolled back and returned. A failed statement or
// commit rolls the transaction back, and that failure is the error reported.
std::optional<GapClosed> WriteInOneTransaction(TZConnection &connection, const Gap &gap, TZQuery &zqId,
                                               TZQuery &zqVendas, TZQuery &zqItens, std::int64_t &newId) {
    Transaction transaction(connection);
    if (std::optional<GapClosed> closed = CheckGapStillOpen(connection, gap)) return closed;
    newId = TakeNewSaleId(zqId);
    zqVendas.ExecSQL();
    zqItens.ExecSQL();
    transaction.Commit();
    return std::nullopt;
}

// Nothing was written. The list is brought up to date before the operator
// hears why; should that fail, the refusal is still what is reported.
template <typename Error = LostFuelingRefused>
[[noreturn]] void Refuse(const GenerateHooks &hooks, const QString &message) {
    try {
        if (hooks.runAnalysis) hooks.runAnalysis();
    } catch (...) {
    }
    throw Error(message.toStdString());
}

constexpr int kLockWaitTimeout = 1205;  // the server's ER_LOCK_WAIT_TIMEOUT

}  // namespace

void BuildLostFuelingStatements(TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens) {
    zqId.SQL().SetText(QString::fromLatin1(kIdText));

    zqVendas.SQL().Clear();
    for (const char *line : kVendasLines) zqVendas.SQL().Add(QString::fromLatin1(line));

    zqItens.SQL().Clear();
    for (const char *line : kItensLines) zqItens.SQL().Add(QString::fromLatin1(line));
}

void GenerateLostFueling(TZConnection &connection, const std::optional<Gap> &gap,
                         TAbastecimento &Abastecimento, TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens,
                         const GenerateHooks &hooks) {
    // Freed after the cursor is reset, on every way out.
    std::unique_ptr<TZQuery> zqTemp;
    const auto setWaitCursor = [&hooks] {
        if (hooks.setWaitCursor) hooks.setWaitCursor();
    };
    const auto resetCursor = [&hooks] {
        if (hooks.resetCursor) hooks.resetCursor();
    };
    const ScopeExit resetOnExit(resetCursor);

    // An empty grid has no gap to write.
    if (!gap) return;
    setWaitCursor();

    // A jump of the totalizer is never a sale: the operator hears why and
    // sees the sales around it; nothing starts at the server beyond reading them.
    if (gap->Kind == GapKind::Discontinuity) {
        const std::vector<SaleAround> around = ReadSalesAround(connection, *gap);
        resetCursor();
        if (hooks.refuseDiscontinuity) hooks.refuseDiscontinuity(*gap, around);
        return;
    }

    zqTemp = std::make_unique<TZQuery>();
    zqTemp->SetConnection(&connection);
    zqTemp->SQL().SetLines(LookupLines(gap->idVendaPosterior));
    zqTemp->Open();
    if (zqTemp->Eof()) Refuse<GapClosedError>(hooks, GapNoLongerOpenMessage());
    if (TZField &price = zqTemp->FieldByName(QStringLiteral("valUn"));
        price.IsNull() || price.AsCurrency() <= Currency())
        Refuse(hooks, ItemWithoutPriceMessage(gap->idVendaPosterior));
    const LostFuelingPlan plan = PlanFromLookup(*zqTemp, *gap, Abastecimento);
    const std::vector<SaleAround> around = ReadSalesAround(connection, *gap);

    resetCursor();
    if (!hooks.confirm || !hooks.confirm(*gap, plan, around)) return;
    setWaitCursor();

    SetSaleParams(zqVendas, plan);
    SetItemParams(zqItens, plan);
    BoundLockWait(connection);
    std::optional<GapClosed> closed;
    std::int64_t newId = 0;
    try {
        closed = WriteInOneTransaction(connection, *gap, zqId, zqVendas, zqItens, newId);
    } catch (const EZSQLException &error) {
        if (error.ErrorCode() != kLockWaitTimeout) throw;
        Refuse(hooks, GapBeingWrittenMessage());
    }
    if (closed) Refuse<GapClosedError>(hooks, GapClosedMessage(*closed));
    if (hooks.written) hooks.written(newId, plan);
    if (hooks.runAnalysis) hooks.runAnalysis();
}

QString GapClosedMessage(const GapClosed &closed) {
    if (closed.openSale)
        return QStringLiteral("Descontinuidade de encerrante: ") +
               OpenSaleInsideReason(closed.openSale->idVenda, closed.openSale->encerranteInicial) +
               QStringLiteral(" Não é gravada como ABS. Nada foi gravado.");
    if (closed.ClosedBy)
        return QStringLiteral("Esta quebra já foi fechada pela venda %1. Nada foi gravado.")
            .arg(*closed.ClosedBy);
    return GapNoLongerOpenMessage();
}

QString GapNoLongerOpenMessage() {
    return QStringLiteral(
        "Esta quebra não está mais aberta: as vendas dela mudaram desde a análise. Nada foi gravado.");
}

QString ItemWithoutPriceMessage(std::int64_t idVendaPosterior) {
    return QStringLiteral(
               "O item 1 da venda %1, de onde vem o preço do ABS, não tem preço unitário (valUn): não há "
               "como "
               "saber o valor a gravar. Corrija o item no sistema do posto e analise de novo. Nada foi "
               "gravado.")
        .arg(idVendaPosterior);
}

QString GapBeingWrittenMessage() {
    return QStringLiteral(
        "Outra janela está gravando esta quebra agora. Espere ela terminar e tente de novo. Nada foi "
        "gravado.");
}
