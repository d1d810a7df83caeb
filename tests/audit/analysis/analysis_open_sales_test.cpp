// An open sale (no final reading) counts in its nozzle's chain whatever its
// date, and a sale that changes between the analysis's statements touches
// only its own nozzle's rows. Each case runs under every set of indexes a
// station may have.

#include <algorithm>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "audit/analysis.h"
#include "audit/plans/chain_context.h"
#include "audit/plans/period_rows.h"
#include "audit/station_indexes.h"
#include "audit_write/lost_fueling.h"
#include "db/query.h"

namespace {

const TDateTime kJanuaryStart = At(2027, 1, 1);
const TDateTime kFebruaryStart = At(2027, 2, 1);
const TDateTime kFebruaryEnd = At(2027, 2, 28);

// 1: an open sale of January starts inside the gap across February's start
//    (sale 10 ends where 11 does: a tie, before it by id).
// 2: the same with the open sale dated inside February.
// 3: an open sale of January inside a gap between two February sales.
// 4: a plain lost fueling in February.
// 5: a March sale stands between two of February: no gap.
// 6: the sale before February's lies 50 000 L below it (a lost fueling over
//    weeks): far below any stretch, read by the statement for such sales.
const std::string kNozzles =
    "INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (2, 'DIESEL S10', 5.899);"
    "INSERT INTO tanques (idTanque, idProduto) VALUES (2, 2);"
    "INSERT INTO bicos (idBico, idTanque) VALUES (1, 2), (2, 2), (3, 2), (4, 2), (5, 2), (6, 2);";
const std::string kSales =
    "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES"
    " (10, 1, '2027-01-31', '23:30:00',  995.000, 1010.000),"
    " (11, 1, '2027-01-31', '23:40:00', 1000.000, 1010.000),"
    " (12, 1, '2027-01-31', '23:50:00', 1010.000, NULL),"
    " (13, 1, '2027-02-01', '00:10:00', 1030.000, 1040.000),"
    " (21, 2, '2027-01-31', '23:40:00', 1000.000, 1010.000),"
    " (22, 2, '2027-02-02', '10:00:00', 1010.000, NULL),"
    " (23, 2, '2027-02-01', '00:10:00', 1030.000, 1040.000),"
    " (31, 3, '2027-01-05', '08:00:00',  780.000,  790.000),"
    " (32, 3, '2027-01-20', '08:00:00',  805.000, NULL),"
    " (33, 3, '2027-02-10', '08:00:00',  790.000,  800.000),"
    " (34, 3, '2027-02-10', '09:00:00',  810.000,  820.000),"
    " (41, 4, '2027-02-03', '08:00:00',  500.000,  510.000),"
    " (42, 4, '2027-02-03', '09:00:00',  512.000,  520.000),"
    " (51, 5, '2027-02-05', '08:00:00',  100.000,  110.000),"
    " (52, 5, '2027-03-01', '08:00:00',  110.000,  120.000),"
    " (53, 5, '2027-02-06', '08:00:00',  120.000,  130.000),"
    " (61, 6, '2027-01-10', '08:00:00',  100.000,  110.000),"
    " (62, 6, '2027-02-03', '08:00:00', 50110.000, 50120.000);"
    "DELETE FROM itens_vendas;"
    "INSERT INTO itens_vendas (idVenda, idItem, tipo, dtInclusao, idEstoque, idProduto, nome, un, cstICMS,"
    " pICMS, qtde, custoUn, vAquisicao, valUn, vSubTotal, vTotal) VALUES"
    " (13, 1, 'C', '2027-02-01', 8, 2, 'DIESEL S10', 'L', '060', 12, 10, 4, 3.9, 5.899, 58.99, 58.99),"
    " (42, 1, 'C', '2027-02-03', 8, 2, 'DIESEL S10', 'L', '060', 12, 8, 4, 3.9, 5.899, 47.19, 47.19);";

class AnalysisOpenSales : public AnalysisDatabase {
protected:
    void SetUp() override { db.Exec(kNozzles + kSales); }

    // The double-click on nozzle `bico`'s gap, answered OK; what the
    // operator was told, if anything.
    std::string Generate(int bico, std::vector<SaleAround> *shown = nullptr) {
        TZQuery zqId(&ZConnection), zqVendas(&ZConnection), zqItens(&ZConnection);
        BuildLostFuelingStatements(zqId, zqVendas, zqItens);
        TAbastecimento Abastecimento;
        for (int r = 0; r < FDMemTable1.RecordCount(); ++r)
            if (FDMemTable1.Row(r).Bico == bico) FDMemTable1.SetRecNo(r);
        std::string told;
        GenerateHooks hooks;
        hooks.confirm = [shown](const Gap &, const LostFuelingPlan &, const std::vector<SaleAround> &around) {
            if (shown) *shown = around;
            return true;
        };
        hooks.refuseDiscontinuity = [&told, shown](const Gap &gap, const std::vector<SaleAround> &around) {
            if (shown) *shown = around;
            told = gap.kindReason.toStdString();
        };
        hooks.runAnalysis = [this] { Analyze(kFebruaryStart, kFebruaryEnd); };
        try {
            GenerateLostFueling(ZConnection, FDMemTable1.CurrentRow(), Abastecimento, zqId, zqVendas, zqItens,
                                hooks);
        } catch (const LostFuelingRefused &refused) {
            told = refused.Message();
        }
        return told;
    }

    std::string Counter() { return db.Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'").value_or(""); }
    std::string Written() { return db.Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'").value_or(""); }
};

constexpr GapKind Lost = GapKind::LostFueling;
constexpr GapKind Jump = GapKind::Discontinuity;

TEST_F(AnalysisOpenSales, AnOpenSaleOfAnyDateInsideAGapMakesItADiscontinuity) {
    const std::vector<Listed> february = {
        {1, 11, 13, Jump}, {2, 21, 23, Jump}, {3, 33, 34, Jump}, {4, 41, 42, Lost}, {6, 61, 62, Lost}};
    for (const IndexSet &indexes : kIndexSets) {
        SCOPED_TRACE(indexes.name);
        if (*indexes.change) db.Exec(indexes.change);
        EXPECT_EQ(Listing(kFebruaryStart, kFebruaryEnd), february);
        // The same gaps over two months: judged alike, whatever the period.
        EXPECT_EQ(Listing(kJanuaryStart, kFebruaryEnd), february);
        Listing(kFebruaryStart, kFebruaryEnd);
        EXPECT_EQ(FDMemTable1.Row(0).kindReason,
                  QStringLiteral("A venda 12 não tem encerrante final e começa dentro desta quebra (em "
                                 "1.010,00): estes litros são dela."));
    }
}

// Nozzle numbers with holes (6 renumbered 9) and far apart (each times 1000)
// are read alike: the one pass without the chain index finds each nozzle's
// range by its number.
TEST_F(AnalysisOpenSales, NozzleNumbersWithHolesOrFarApartAreJudgedAlike) {
    const auto renumber = [this](const std::string &to) {
        db.Exec("UPDATE bicos SET idBico = " + to + "; UPDATE vendas SET idBico = " + to + ";");
    };
    const auto february = [](int factor, int sixth) {
        return std::vector<Listed>{{factor, 11, 13, Jump},
                                   {2 * factor, 21, 23, Jump},
                                   {3 * factor, 33, 34, Jump},
                                   {4 * factor, 41, 42, Lost},
                                   {sixth * factor, 61, 62, Lost}};
    };
    for (const IndexSet &indexes : kIndexSets) {
        SCOPED_TRACE(indexes.name);
        if (*indexes.change) db.Exec(indexes.change);
        renumber("IF(idBico = 6, 9, idBico)");
        EXPECT_EQ(Listing(kFebruaryStart, kFebruaryEnd), february(1, 9));
        renumber("idBico * 1000");
        EXPECT_EQ(Listing(kFebruaryStart, kFebruaryEnd), february(1000, 9));
        renumber("IF(idBico = 9000, 6, idBico DIV 1000)");
    }
}

// What a second session read around the period stands for the window's own
// reading only where its stretches hold the analysis query's; otherwise the
// window's session reads it all again.
TEST_F(AnalysisOpenSales, WhatWasReadAheadCountsOnlyWhereItHoldsTheQuerysStretches) {
    db.Exec("ALTER TABLE vendas DROP KEY ix_vendas_bico");
    Settings().ApplyTo(ZConnection);
    TZQuery period(&ZConnection);
    period.SQL().SetLines(AnalysisQueryLines({kFebruaryStart, kFebruaryEnd, 0}));
    period.Open();
    AnalysisQueryRows rows(period);
    const std::vector<NozzleStretch> stretches = PeriodStretches(rows);
    const StationIndexes indexes = ReadStationIndexes(ZConnection);
    ASSERT_FALSE(indexes.chainIndex);
    const auto ids = [](const std::vector<ChainSale> &sales) {
        std::vector<std::int64_t> ids;
        for (const ChainSale &sale : sales) ids.push_back(sale.idVenda);
        return ids;
    };
    const std::vector<std::int64_t> alone =
        ids(ReadOtherDateSales(ZConnection, indexes, {kFebruaryStart, kFebruaryEnd}, stretches));
    ASSERT_FALSE(alone.empty());

    // A sale only the second session saw (an open one of nozzle 4): taken
    // where what it read holds every stretch, even one it found wider.
    ChainReadAround ahead =
        ReadAroundInOnePass(ZConnection, indexes, {kFebruaryStart, kFebruaryEnd}, stretches);
    ahead.sales.push_back({4, 999, std::nullopt, Currency::FromDouble(511), std::nullopt});
    ahead.stretches[0].first.encerranteFinal =
        *ahead.stretches[0].first.encerranteFinal - Currency::FromDouble(1);
    std::vector<std::int64_t> withIt = alone;
    withIt.push_back(999);
    std::sort(withIt.begin(), withIt.end());
    std::vector<std::int64_t> taken =
        ids(ReadOtherDateSales(ZConnection, indexes, {kFebruaryStart, kFebruaryEnd}, stretches, &ahead));
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, withIt);

    // One stretch it found narrower (a sale it did not see) or a nozzle it
    // did not find: read again on the window's session.
    ChainReadAround narrower = ahead;
    narrower.stretches[0].first.encerranteFinal =
        *stretches[0].first.encerranteFinal + Currency::FromDouble(0.001);
    EXPECT_EQ(
        ids(ReadOtherDateSales(ZConnection, indexes, {kFebruaryStart, kFebruaryEnd}, stretches, &narrower)),
        alone);
    ChainReadAround lower = ahead;
    lower.stretches.back().last.encerranteFinal =
        *stretches.back().last.encerranteFinal - Currency::FromDouble(0.001);
    EXPECT_EQ(
        ids(ReadOtherDateSales(ZConnection, indexes, {kFebruaryStart, kFebruaryEnd}, stretches, &lower)),
        alone);
    ChainReadAround fewer = ahead;
    fewer.stretches.pop_back();
    EXPECT_EQ(
        ids(ReadOtherDateSales(ZConnection, indexes, {kFebruaryStart, kFebruaryEnd}, stretches, &fewer)),
        alone);
}

// The double-click on the gap across February's start writes nothing, and
// the sales shown around it include the open sale that owns its litres.
TEST_F(AnalysisOpenSales, TheGapOfAnOpenSaleIsNeverWrittenAndItsSaleIsShown) {
    // More sales of nozzle 1 above the gap than the details show.
    db.Exec(
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES"
        " (14, 1, '2027-02-01', '01:00:00', 1040, 1050), (15, 1, '2027-02-01', '02:00:00', 1050, 1060),"
        " (16, 1, '2027-02-01', '03:00:00', 1060, 1070), (17, 1, '2027-02-01', '04:00:00', 1070, 1080),"
        " (9, 1, '2027-01-31', '23:00:00', 990, 995), (8, 1, '2027-01-31', '22:00:00', 980, 990),"
        " (7, 1, '2027-01-31', '21:00:00', 970, 980)");
    for (const IndexSet &indexes : kIndexSets) {
        SCOPED_TRACE(indexes.name);
        if (*indexes.change) db.Exec(indexes.change);
        Listing(kFebruaryStart, kFebruaryEnd);
        const std::string counter = Counter();
        std::vector<SaleAround> shown;
        EXPECT_NE(Generate(1, &shown).find("A venda 12 não tem encerrante final"), std::string::npos);
        EXPECT_EQ(Counter(), counter);
        EXPECT_EQ(Written(), "0");
        // Three below the earlier sale (10 ties with 11 and sorts first), the
        // two, three above the later one, then the open sale.
        std::vector<std::int64_t> ids;
        for (const SaleAround &sale : shown) ids.push_back(sale.idVenda);
        EXPECT_EQ(ids, (std::vector<std::int64_t>{8, 9, 10, 11, 13, 14, 15, 16, 12}));
        EXPECT_FALSE(shown.back().encerranteFinal.has_value());
    }
}

// An open sale typed in after the analysis, dated in another month, inside a
// listed lost fueling: the write refuses it as the discontinuity it now is.
TEST_F(AnalysisOpenSales, TheWriteRefusesAGapInWhichAnOpenSaleNowStarts) {
    for (const IndexSet &indexes : kIndexSets) {
        SCOPED_TRACE(indexes.name);
        if (*indexes.change) db.Exec(indexes.change);
        db.Exec("DELETE FROM vendas WHERE idVenda = 43");
        Listing(kFebruaryStart, kFebruaryEnd);
        ASSERT_EQ(FDMemTable1.Row(3).Bico, 4);
        db.Exec(
            "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal)"
            " VALUES (43, 4, '2027-03-09', '08:00:00', 511.000, NULL)");
        const std::string counter = Counter();
        EXPECT_EQ(
            Generate(4),
            "Descontinuidade de encerrante entre as vendas 41 e 42: A venda 43 não tem encerrante final e "
            "começa dentro desta quebra (em 511,00): estes litros são dela. Não é gravada como ABS. Nada "
            "foi gravado.");
        EXPECT_EQ(Counter(), counter);
        EXPECT_EQ(Written(), "0");
    }
    // Without it the same gap is written.
    db.Exec("DELETE FROM vendas WHERE idVenda = 43");
    Listing(kFebruaryStart, kFebruaryEnd);
    EXPECT_EQ(Generate(4), "");
    EXPECT_EQ(db.Query("SELECT idBico, encerranteInicial, encerranteFinal FROM vendas WHERE tipo = 'ABS'"),
              (std::vector<TestRow>{{"4", "510.000", "512.000"}}));
}

// The gap's sales changed since the analysis: the write refuses the gap and
// writes nothing.
TEST_F(AnalysisOpenSales, AGapWhoseSalesChangedSinceTheAnalysisIsRefused) {
    const struct {
        const char *change;
        const char *message;
    } changes[] = {
        // the earlier sale moved to another nozzle
        {"UPDATE vendas SET idBico = 5 WHERE idVenda = 41",
         "A venda 41, a anterior à quebra, agora é do bico 5, não do bico 4 em que a quebra foi listada. "
         "Nada "
         "foi gravado."},
        // the later one
        {"UPDATE vendas SET idBico = 5 WHERE idVenda = 42",
         "A venda 42, a seguinte à quebra, agora é do bico 5, não do bico 4 em que a quebra foi listada. "
         "Nada "
         "foi gravado."},
        // the two swapped places
        {"UPDATE vendas SET encerranteFinal = 530 WHERE idVenda = 41",
         "A venda 41, a anterior à quebra, agora termina em 530,00, e a quebra foi listada a partir de "
         "510,00. "
         "Nada foi gravado."},
    };
    for (const auto &[change, message] : changes) {
        SCOPED_TRACE(change);
        db.Exec("DELETE FROM vendas;" + kSales);
        Listing(kFebruaryStart, kFebruaryEnd);
        db.Exec(change);
        const std::string counter = Counter();
        EXPECT_EQ(Generate(4), message);
        EXPECT_EQ(Counter(), counter);
        EXPECT_EQ(Written(), "0");
    }
}

// A sale deleted, or moved to another date, between the analysis query and
// the reading of the sales around the period changes no other nozzle's rows.
TEST_F(AnalysisOpenSales, ASaleChangedBetweenTheStatementsTouchesOnlyItsNozzle) {
    const std::vector<Listed> february = {
        {1, 11, 13, Jump}, {2, 21, 23, Jump}, {3, 33, 34, Jump}, {4, 41, 42, Lost}, {6, 61, 62, Lost}};
    const char *changes[] = {
        "DELETE FROM vendas WHERE idVenda = 13",
        "UPDATE vendas SET dtVenda = '2027-03-01' WHERE idVenda = 33",
    };
    for (const IndexSet &indexes : kIndexSets) {
        if (*indexes.change) db.Exec(indexes.change);
        for (const char *change : changes) {
            SCOPED_TRACE(std::string(indexes.name) + ", " + change);
            db.Exec("DELETE FROM vendas;" + kSales);
            betweenStatements = [this, change] { db.Exec(change); };
            const std::vector<Listed> listed = Listing(kFebruaryStart, kFebruaryEnd);
            betweenStatements = nullptr;
            // Nozzles 2, 4 and 5 as they were (5 lists nothing); nozzles 1
            // and 3 as one of the two moments left them.
            ASSERT_EQ(listed.size(), 5u);
            EXPECT_EQ(listed[1], february[1]);
            EXPECT_EQ(listed[3], february[3]);
            EXPECT_EQ(listed[4], february[4]);
        }
    }
}

}  // namespace
