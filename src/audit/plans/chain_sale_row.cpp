/*
 * Looks up five columns of an open query once, then reads whichever row the query stands on into a
 * ChainSale or into its parts, so a loop needs one reader for all its rows.
 */
#include "audit/plans/chain_sale_row.h"

#include <optional>

#include "db/query.h"

namespace {

// NULL stays nullopt instead of becoming 0, so an open sale is not mistaken for one with a final
// reading of zero.
std::optional<Currency> CurrencyOf(const TZField &field) {
    return field.IsNull() ? std::nullopt : std::optional<Currency>(field.AsCurrency());
}

}  // namespace

ChainSaleRow::ChainSaleRow(TZQuery &query)
    : idBico_(query.FieldByName(QStringLiteral("idBico"))),
      idVenda_(query.FieldByName(QStringLiteral("idVenda"))),
      dtHrVenda_(query.FieldByName(QStringLiteral("DtHrVenda"))),
      encerranteInicial_(query.FieldByName(QStringLiteral("encerranteInicial"))),
      encerranteFinal_(query.FieldByName(QStringLiteral("encerranteFinal"))) {}

ChainSale ChainSaleRow::Sale() const {
    ChainSale sale;
    sale.idBico = Nozzle();
    sale.idVenda = idVenda_.AsVariant().ToInt64();
    // A sale without a date or time has a NULL DtHrVenda and keeps the default.
    if (!dtHrVenda_.IsNull()) sale.dtHrVenda = dtHrVenda_.AsDateTime();
    sale.encerranteInicial = InitialReading();
    sale.encerranteFinal = CurrencyOf(encerranteFinal_);
    return sale;
}

std::int32_t ChainSaleRow::Nozzle() const {
    return idBico_.AsInteger();
}

ChainPlace ChainSaleRow::Place() const {
    return {CurrencyOf(encerranteFinal_), idVenda_.AsVariant().ToInt64()};
}

std::optional<Currency> ChainSaleRow::InitialReading() const {
    return CurrencyOf(encerranteInicial_);
}
