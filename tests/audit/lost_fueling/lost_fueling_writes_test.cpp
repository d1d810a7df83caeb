// What a confirmed double-click writes into the station's books, read back
// from the rows themselves.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "station.h"

namespace {

using Events = std::vector<std::string>;

const char *const kSaleColumns =
    "SELECT idVenda, tipo, status, idBico, idVendedor, dtVenda, hrVenda, subtotal, vTotal, "
    "encerranteInicial, encerranteFinal, custoVenda FROM vendas ";
const char *const kItemColumns =
    "SELECT idVenda, idItem, tipo, dtInclusao, idEstoque, idProduto, nome, un, cstICMS, pICMS, qtde, "
    "custoUn, vAquisicao, valUn, vSubTotal, vTotal FROM itens_vendas ";

class LostFuelingWrites : public ::testing::Test {
protected:
    void SetUp() override {
        LoadGaps(db);
        station.Analyze();
        window.analysis = [this] { station.Analyze(); };
    }

    std::string Scalar(const std::string &sql) { return db.Scalar(sql).value_or("NULL"); }

    TestDatabase db;
    Station station{db};
    WindowHooks window;
};

TEST_F(LostFuelingWrites, WritesTheWorkedExampleAsOneSaleWithItsFirstItem) {
    station.SelectGap(1);
    // Every field must be overwritten from the lookup and the gap row.
    TAbastecimento &rec = station.Abastecimento;
    rec.IdVenda = rec.IdProduto = -9;
    rec.IdBico = rec.IdEstoque = -9;
    rec.DtVenda = rec.HrVenda = -9;
    rec.Nome = rec.Un = rec.CstICMS = QStringLiteral("stale");
    rec.EncerranteInicial = rec.EncerranteFinal = rec.PICMS = rec.CustoUn = rec.VAquisicao = rec.ValUn =
        Currency::FromRaw(-9);

    std::string abssWhenAnalysisRan;
    window.analysis = [this, &abssWhenAnalysisRan] {
        // Seen from another session: committed before the analysis runs.
        abssWhenAnalysisRan = Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'");
        station.Analyze();
    };
    station.Generate(window.Hooks());

    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "wait", "analysis", "reset"}));
    EXPECT_EQ(abssWhenAnalysisRan, "1");

    EXPECT_EQ(db.Query(std::string(kSaleColumns) + "WHERE idVenda > 100"),
              (std::vector<TestRow>{{"100001", "ABS", "A", "1", std::nullopt, "2018-09-14", "17:10:41",
                                     "70.08", "70.08", "1000.000", "1012.340", "50.8828"}}));
    EXPECT_EQ(db.Query(std::string(kItemColumns) + "WHERE idVenda > 100"),
              (std::vector<TestRow>{{"100001", "1", "C", "2018-09-14", "7", "3", "GASOLINA COMUM", "L", "060",
                                     "18.0000", "12.340", "4.1234", "4.0500", "5.679", "70.08", "70.08"}}));
    EXPECT_EQ(Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100001");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas"), "17");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itens_vendas"), "18");

    EXPECT_EQ(rec.IdVenda, 11);
    EXPECT_EQ(rec.IdBico, 1);
    EXPECT_EQ(DateOf(rec.DtVenda), QDate(2018, 9, 14));
    EXPECT_EQ(DateOf(rec.HrVenda), QDate(1899, 12, 30));
    EXPECT_EQ(TimeOf(rec.HrVenda), QTime(17, 10, 41));
    EXPECT_EQ(rec.EncerranteInicial.Raw(), 10000000);
    EXPECT_EQ(rec.EncerranteFinal.Raw(), 10123400);
    EXPECT_EQ(rec.IdEstoque, 7);
    EXPECT_EQ(rec.IdProduto, 3);
    EXPECT_EQ(rec.Nome, QStringLiteral("GASOLINA COMUM"));
    EXPECT_EQ(rec.Un, QStringLiteral("L"));
    EXPECT_EQ(rec.CstICMS, QStringLiteral("060"));
    EXPECT_EQ(rec.PICMS.Raw(), 180000);
    EXPECT_EQ(rec.CustoUn.Raw(), 41234);
    EXPECT_EQ(rec.VAquisicao.Raw(), 40500);
    EXPECT_EQ(rec.ValUn.Raw(), 56790);
}

// The first gaps are generated from rows other than the first; afterwards
// each gap is gone, the others stay, and the grid stands on its first row.
TEST_F(LostFuelingWrites, WritesRoundedAmountsAndLeavesTheGridOnItsFirstRow) {
    struct Case {
        int bico;
        TestRow sale;  // idBico, encerranteInicial, encerranteFinal, subtotal, vTotal, custoVenda
        TestRow item;  // qtde, custoUn, valUn, vSubTotal, vTotal
    };
    const Case cases[] = {
        // 1.50 x 1.570 = 2.355: tie, odd last digit goes up; 1.50 x 0.0333 = 0.04995 -> even 0.0500
        {3,
         {"3", "3000.000", "3001.500", "2.36", "2.36", "0.0500"},
         {"1.500", "0.0333", "1.570", "2.36", "2.36"}},
        // the worked example
        {1,
         {"1", "1000.000", "1012.340", "70.08", "70.08", "50.8828"},
         {"12.340", "4.1234", "5.679", "70.08", "70.08"}},
        // 1.50 x 1.563 = 2.3445; 1.50 x 0.0335 = 0.05025 -> even 0.0502
        {4,
         {"4", "4000.000", "4001.500", "2.34", "2.34", "0.0502"},
         {"1.500", "0.0335", "1.563", "2.34", "2.34"}},
        // readings 2000.004 and 2001.004 go in as the gap row's 2000.00 and 2001.00;
        // 1.00 x 2.345: tie, even last digit stays
        {2,
         {"2", "2000.000", "2001.000", "2.34", "2.34", "0.0333"},
         {"1.000", "0.0333", "2.345", "2.34", "2.34"}},
    };
    std::int64_t expectedId = 100000;
    for (const Case &c : cases) {
        SCOPED_TRACE("nozzle " + std::to_string(c.bico));
        station.SelectGap(c.bico);
        std::vector<int> remaining = station.ListedNozzles();
        std::erase(remaining, c.bico);

        station.Generate(window.Hooks());

        const std::string id = std::to_string(++expectedId);
        EXPECT_EQ(db.Query("SELECT idBico, encerranteInicial, encerranteFinal, subtotal, vTotal, custoVenda "
                           "FROM vendas WHERE tipo = 'ABS' AND idVenda = " +
                           id),
                  std::vector<TestRow>{c.sale});
        EXPECT_EQ(
            db.Query("SELECT qtde, custoUn, valUn, vSubTotal, vTotal FROM itens_vendas WHERE idVenda = " +
                     id),
            std::vector<TestRow>{c.item});
        EXPECT_EQ(station.table.RecNo(), 0);
        EXPECT_EQ(station.ListedNozzles(), remaining);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'"), "4");
}

// An item with a price but nothing else: its texts are written empty and its
// other amounts 0. (Without a price nothing is written at all.)
TEST_F(LostFuelingWrites, WritesNullItemTextsAsEmptyAndNullAmountsAsZero) {
    db.Exec("UPDATE itens_vendas SET valUn = 1.250 WHERE idVenda = 51");
    station.SelectGap(5);
    station.Generate(window.Hooks());

    EXPECT_EQ(db.Query(std::string(kSaleColumns) + "WHERE idVenda = 100001"),
              (std::vector<TestRow>{{"100001", "ABS", "A", "5", std::nullopt, "2018-09-18", "13:00:00",
                                     "2.50", "2.50", "5000.000", "5002.000", "0.0000"}}));
    EXPECT_EQ(db.Query(std::string(kItemColumns) + "WHERE idVenda = 100001"),
              (std::vector<TestRow>{{"100001", "1", "C", "2018-09-18", "0", "3", "", "", "", "0.0000",
                                     "2.000", "0.0000", "0.0000", "1.250", "2.50", "2.50"}}));
}

TEST_F(LostFuelingWrites, StoresAProductNameWithAccentsQuoteAndBackslashByteForByte) {
    const std::string name = "\xC3\x93leo d'\xC3\x81gua \\ A\xC3\xA7\xC3\xA3o";  // Óleo d'Água \ Ação
    ASSERT_EQ(Scalar("SELECT HEX(nome) FROM itens_vendas WHERE idVenda = 61"), Hex(name));

    station.SelectGap(6);
    station.Generate(window.Hooks());

    EXPECT_EQ(Scalar("SELECT HEX(nome) FROM itens_vendas WHERE idVenda = 100001"), Hex(name));
    EXPECT_EQ(station.Abastecimento.Nome, QString::fromUtf8(name));
}

// Cancel, or closing the box, only resets the cursor.
TEST_F(LostFuelingWrites, CancelWritesNothingAndLeavesTheGridAsItWas) {
    station.SelectGap(3);
    const int row = station.table.RecNo();
    const std::vector<int> listed = station.ListedNozzles();
    window.answer = false;

    station.Generate(window.Hooks());

    EXPECT_EQ(window.events, (Events{"wait", "reset", "confirm", "reset"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM vendas"), "16");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itens_vendas"), "17");
    EXPECT_EQ(Scalar("SELECT ultimo FROM ids WHERE tabela = 'vendas'"), "100000");
    EXPECT_EQ(station.table.RecNo(), row);
    EXPECT_EQ(station.ListedNozzles(), listed);
}

}  // namespace
