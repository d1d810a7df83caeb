#include "audit_write/lost_fueling_plan.h"

#include "audit_write/lost_fueling_statements.h"
#include "calc/cents.h"
#include "calc/variant.h"
#include "db/query.h"

namespace {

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

}  // namespace

Currency LostFuelingEnd(Currency laterStart, Currency laterEnd) {
    if (laterEnd > laterStart) return laterStart;
    const std::int64_t raw = laterEnd.Raw();
    const std::int64_t floor = raw - ((raw % 100) + 100) % 100;
    return Currency::FromRaw(floor == raw ? raw - 100 : floor);
}

LostFuelingPlan PlanFromLookup(TZQuery &zqTemp, const Gap &gap, TAbastecimento &Abastecimento) {
    FillFromLookup(zqTemp, Abastecimento);
    Abastecimento.EncerranteInicial = gap.EncerranteInicial;
    Abastecimento.EncerranteFinal = gap.laterEncerranteFinal
                                        ? LostFuelingEnd(gap.EncerranteFinal, *gap.laterEncerranteFinal)
                                        : gap.EncerranteFinal;
    LostFuelingPlan plan;
    plan.Abastecimento = Abastecimento;
    plan.qtde = Abastecimento.EncerranteFinal - Abastecimento.EncerranteInicial;
    plan.subTotal = RoundedToCentsAmount(Currency::ProductAsDouble(plan.qtde, Abastecimento.ValUn));
    // The cost keeps four places: no rounding to cents.
    plan.custoVenda = Currency::Product(plan.qtde, Abastecimento.CustoUn);
    return plan;
}

std::optional<LostFuelingRefusal> WhyNotPlannable(TZConnection &connection, TZQuery &zqTemp, const Gap &gap) {
    if (zqTemp.Eof()) {
        TZQuery there(&connection);
        there.SQL().SetLines(LaterSaleThereLines(gap.idVendaPosterior));
        there.Open();
        if (there.Eof())
            return LostFuelingRefusal{GapSaleGoneMessage(GapSale::Later, gap.idVendaPosterior), true};
        return LostFuelingRefusal{LaterSaleWithoutItemMessage(gap.idVendaPosterior)};
    }
    if (TZField &price = zqTemp.FieldByName(QStringLiteral("valUn"));
        price.IsNull() || price.AsCurrency() <= Currency())
        return LostFuelingRefusal{ItemWithoutPriceMessage(gap.idVendaPosterior)};
    if (zqTemp.FieldByName(QStringLiteral("idProduto")).IsNull())
        return LostFuelingRefusal{ItemWithoutProductMessage(gap.idVendaPosterior)};
    return std::nullopt;
}
