/*
 * Holds the SQL that stores a lost fueling as one row in vendas and one in itens_vendas, and binds
 * the values of a LostFuelingPlan to it. BuildLostFuelingStatements sets the texts first, as the
 * markers that SetSaleParams and SetItemParams bind come from them. When the statements run, the
 * id query has to go before the inserts, because both read the @idVenda it sets. The two functions
 * that return lines build the queries on the later sale, whose item supplies the product and
 * price.
 */
#include "audit_write/lost_fueling_statements.h"

#include "db/query.h"

namespace {

// The new sale's id travels from zqId to both inserts in the session
// variable @idVenda, so all three must run on one session.
const char *const kIdText = R"(SELECT @idVenda:= getId("vendas"))";

// The values in double quotes are texts only while the session lacks ANSI_QUOTES, which is why
// PrepareWriteSession has to come before the insert. A marker renamed here must be renamed in
// SetSaleParams too.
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

// idItem is fixed at 1 because the new sale has a single item. The markers here pair with the
// names in SetItemParams.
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

}  // namespace

void BuildLostFuelingStatements(TZQuery &zqId, TZQuery &zqVendas, TZQuery &zqItens) {
    zqId.SQL().SetText(QString::fromLatin1(kIdText));

    // Add appends, so without Clear a second call would leave two INSERTs in one text.
    zqVendas.SQL().Clear();
    for (const char *line : kVendasLines) zqVendas.SQL().Add(QString::fromLatin1(line));

    zqItens.SQL().Clear();
    for (const char *line : kItensLines) zqItens.SQL().Add(QString::fromLatin1(line));
}

QStringList LostFuelingLookupLines(std::int64_t idVendaPosterior) {
    // The inner join gives no row both when the sale is gone and when it has no item 1. The lines
    // carry no line ends, so they need a separator when joined: otherwise i.valUn and FROM would
    // run together.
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

// :idVendedor is never given a value: the lost fueling has no salesperson.
QStringList LaterSaleThereLines(std::int64_t idVendaPosterior) {
    // There is no join with itens_vendas, so a sale without items still gives its row.
    return {
        QStringLiteral("SELECT idVenda"),
        QStringLiteral("FROM vendas"),
        QStringLiteral("WHERE idVenda = ") + QString::number(idVendaPosterior),
    };
}

void SetSaleParams(TZQuery &zqVendas, const LostFuelingPlan &plan) {
    const TAbastecimento &a = plan.Abastecimento;
    zqVendas.ParamByName(QStringLiteral("idBico")).AsInteger(a.IdBico);
    zqVendas.ParamByName(QStringLiteral("dtVenda")).AsDate(a.DtVenda);
    zqVendas.ParamByName(QStringLiteral("hrVenda")).AsTime(a.HrVenda);
    // subtotal and vTotal get the same amount, with no discount or surcharge between them.
    // SetItemParams binds that amount to the item as well, so the sale and its one item agree.
    zqVendas.ParamByName(QStringLiteral("subtotal")).AsCurrency(plan.subTotal);
    zqVendas.ParamByName(QStringLiteral("vTotal")).AsCurrency(plan.subTotal);
    zqVendas.ParamByName(QStringLiteral("encerranteInicial")).AsCurrency(a.EncerranteInicial);
    zqVendas.ParamByName(QStringLiteral("encerranteFinal")).AsCurrency(a.EncerranteFinal);
    zqVendas.ParamByName(QStringLiteral("custoVenda")).AsCurrency(plan.custoVenda);
}

void SetItemParams(TZQuery &zqItens, const LostFuelingPlan &plan) {
    const TAbastecimento &a = plan.Abastecimento;
    // dtInclusao takes the date of the sale, not the day of the write.
    zqItens.ParamByName(QStringLiteral("dtInclusao")).AsDate(a.DtVenda);
    zqItens.ParamByName(QStringLiteral("idEstoque")).AsInteger(a.IdEstoque);
    zqItens.ParamByName(QStringLiteral("idProduto")).AsLargeInt(a.IdProduto);
    zqItens.ParamByName(QStringLiteral("nome")).AsString(a.Nome);
    zqItens.ParamByName(QStringLiteral("un")).AsString(a.Un);
    zqItens.ParamByName(QStringLiteral("cstICMS")).AsString(a.CstICMS);
    zqItens.ParamByName(QStringLiteral("pICMS")).AsCurrency(a.PICMS);
    // The quantity and the totals are the plan's own figures; the unit values and product data
    // around them come from its Abastecimento.
    zqItens.ParamByName(QStringLiteral("qtde")).AsCurrency(plan.qtde);
    zqItens.ParamByName(QStringLiteral("custoUn")).AsCurrency(a.CustoUn);
    zqItens.ParamByName(QStringLiteral("vAquisicao")).AsCurrency(a.VAquisicao);
    zqItens.ParamByName(QStringLiteral("valUn")).AsCurrency(a.ValUn);
    zqItens.ParamByName(QStringLiteral("vSubTotal")).AsCurrency(plan.subTotal);
    zqItens.ParamByName(QStringLiteral("vTotal")).AsCurrency(plan.subTotal);
}
