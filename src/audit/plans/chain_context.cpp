#include "audit/plans/chain_context.h"

#include <algorithm>
#include <map>

#include "audit/plans/chain_index_statements.h"
#include "audit/plans/chain_sale_row.h"
#include "audit/plans/chain_statement_parts.h"
#include "audit/plans/one_pass_statements.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

std::vector<ChainSale> Read(TZConnection &connection, const QStringList &lines) {
    std::vector<ChainSale> sales;
    TZQuery query(&connection);
    query.SQL().SetLines(lines);
    query.Open();
    if (query.Eof()) return sales;
    const ChainSaleRow row(query);
    for (; !query.Eof(); query.Next()) sales.push_back(row.Sale());
    return sales;
}

// Of the sales read around the stretches, what the chain needs: every open
// sale, the last sale before each stretch and the sales inside it, in chain
// order. Nozzles without a sale before in what was read are returned apart.
struct Kept {
    std::vector<ChainSale> sales;
    std::vector<NozzleStretch> withoutSaleBefore;
};

Kept KeepWhatTheChainNeeds(std::vector<ChainSale> read, const std::vector<NozzleStretch> &stretches) {
    std::map<std::int32_t, const NozzleStretch *> byNozzle;
    for (const NozzleStretch &stretch : stretches) byNozzle[stretch.idBico] = &stretch;
    std::map<std::int32_t, ChainSale> saleBefore;
    Kept kept;
    for (ChainSale &sale : read) {
        const auto found = byNozzle.find(sale.idBico);
        if (found == byNozzle.end()) continue;
        const NozzleStretch &stretch = *found->second;
        const ChainPlace place = PlaceOf(sale);
        if (!sale.encerranteFinal) {
            kept.sales.push_back(sale);
        } else if (PlaceBefore(place, stretch.first)) {
            auto [at, inserted] = saleBefore.try_emplace(sale.idBico, sale);
            if (!inserted && PlaceBefore(PlaceOf(at->second), place)) at->second = sale;
        } else if (!PlaceBefore(stretch.last, place)) {
            kept.sales.push_back(sale);
        }
    }
    for (const NozzleStretch &stretch : stretches) {
        const auto before = saleBefore.find(stretch.idBico);
        if (before != saleBefore.end())
            kept.sales.push_back(before->second);
        else
            kept.withoutSaleBefore.push_back(stretch);
    }
    std::sort(kept.sales.begin(), kept.sales.end(), ChainBefore);
    return kept;
}

}  // namespace

QStringList AnyOtherDateLines(const AuditPeriod &period, const std::vector<NozzleStretch> &stretches) {
    return {QStringLiteral("SELECT x.idVenda FROM vendas x"), QStringLiteral("WHERE ") + OtherDate(period),
            QStringLiteral("  AND x.idBico IN (") + NozzleList(stretches) + u')', QStringLiteral("LIMIT 1")};
}

namespace {

bool AnyOtherDate(TZConnection &connection, const AuditPeriod &period,
                  const std::vector<NozzleStretch> &stretches) {
    TZQuery probe(&connection);
    probe.SQL().SetLines(AnyOtherDateLines(period, stretches));
    probe.Open();
    return !probe.Eof();
}

// Whether `read` holds each of `stretches`, nozzle by nozzle, by readings,
// and saw the same sales in the period with the same readings: read in
// another state than the analysis query's, it may have missed a sale dated
// into or out of the period in between, which neither read would then hold,
// or hold the other end of readings moved between a period sale and one of
// another date, which would leave a stretch of the chain empty.
bool HoldsEvery(const std::vector<NozzleStretch> &read, const std::vector<NozzleStretch> &stretches) {
    std::map<std::int32_t, const NozzleStretch *> byNozzle;
    for (const NozzleStretch &stretch : read) byNozzle[stretch.idBico] = &stretch;
    for (const NozzleStretch &stretch : stretches) {
        const auto found = byNozzle.find(stretch.idBico);
        if (found == byNozzle.end() || found->second->tally != stretch.tally ||
            *found->second->first.encerranteFinal > *stretch.first.encerranteFinal ||
            *found->second->last.encerranteFinal < *stretch.last.encerranteFinal)
            return false;
    }
    return true;
}

std::vector<ChainSale> ReadByChainIndex(TZConnection &connection, const AuditPeriod &period,
                                        const std::vector<NozzleStretch> &stretches) {
    // A stretch holds sales of other dates where the server counts more
    // sales in it than the period has.
    std::vector<NozzleStretch> withOtherDatesInside;
    std::map<std::int32_t, std::int64_t> counted;
    {
        TZQuery count(&connection);
        count.SQL().SetLines(StretchCountLines(stretches));
        count.Open();
        if (!count.Eof()) {
            const TZField &idBico = count.FieldByName(QStringLiteral("idBico"));
            const TZField &sales = count.FieldByName(QStringLiteral("Vendas"));
            for (; !count.Eof(); count.Next()) counted[idBico.AsInteger()] = sales.AsVariant().ToInt64();
        }
    }
    for (const NozzleStretch &stretch : stretches)
        if (counted[stretch.idBico] != stretch.salesWithReading) withOtherDatesInside.push_back(stretch);
    return KeepWhatTheChainNeeds(Read(connection, ChainDivesLines(period, stretches, withOtherDatesInside)),
                                 stretches)
        .sales;
}

}  // namespace

ChainReadAround ReadAroundInOnePass(TZConnection &connection, const StationIndexes &indexes,
                                    const AuditPeriod &period, std::vector<NozzleStretch> stretches) {
    ChainReadAround around;
    around.stretches = std::move(stretches);
    if (around.stretches.empty()) return around;
    around.nothingAround = !AnyOtherDate(connection, period, around.stretches);
    if (around.nothingAround) return around;
    around.sales = Read(connection, OnePassLines(period, around.stretches, indexes.primaryKey));
    const Kept kept = KeepWhatTheChainNeeds(around.sales, around.stretches);
    if (!kept.withoutSaleBefore.empty()) {
        const std::vector<ChainSale> far =
            Read(connection, FarPredecessorLines(kept.withoutSaleBefore, indexes.primaryKey));
        around.sales.insert(around.sales.end(), far.begin(), far.end());
    }
    return around;
}

std::vector<ChainSale> ReadOtherDateSales(TZConnection &connection, const StationIndexes &indexes,
                                          const AuditPeriod &period,
                                          const std::vector<NozzleStretch> &stretches,
                                          const ChainReadAround *readAhead) {
    if (stretches.empty()) return {};
    if (indexes.chainIndex) {
        // A period that holds every sale of its nozzles (a long one,
        // typically) has nothing around it: one probe, stopped at the first
        // sale of another date, says so.
        if (!AnyOtherDate(connection, period, stretches)) return {};
        return ReadByChainIndex(connection, period, stretches);
    }
    // What was read around stretches that hold these holds the sale before
    // each of them too, if there is one.
    const bool useReadAhead = readAhead && HoldsEvery(readAhead->stretches, stretches);
    ChainReadAround readHere;
    if (!useReadAhead) readHere = ReadAroundInOnePass(connection, indexes, period, stretches);
    const ChainReadAround &around = useReadAhead ? *readAhead : readHere;
    if (around.nothingAround) return {};
    return KeepWhatTheChainNeeds(around.sales, stretches).sales;
}
