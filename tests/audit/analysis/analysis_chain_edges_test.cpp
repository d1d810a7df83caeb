// The edges of a nozzle's chain, read on the server under every set of
// indexes: ties on a stretch's first and last readings, ties in the period,
// the sale before lying far below or just beyond the pass's first look, a
// stretch whose sales all start far above its first final reading, a sale
// without a date between two of the
// period's, nozzle 0, and an open sale half a cent below a gap's start shown
// among the sales around it. Each nozzle holds one case; the list, read
// back, says whether each was read right.

#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "audit/sales_around.h"

namespace {

const std::string kStation =
    "INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (1, 'GASOLINA COMUM', 6.199);"
    "INSERT INTO tanques (idTanque, idProduto) VALUES (1, 1);"
    "INSERT INTO bicos (idBico, idTanque) VALUES"
    " (0, 1), (1, 1), (2, 1), (3, 1), (4, 1), (5, 1), (6, 1), (7, 1), (8, 1);"
    "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES"
    // 1: January's 55 ties February's first reading and follows 50 by id:
    //    the gap to 60 starts at 55.
    " (50, 1, '2027-02-10', '08:00:00',  990.000,  1000.000),"
    " (55, 1, '2027-01-15', '08:00:00',  995.000,  1000.000),"
    " (60, 1, '2027-02-11', '08:00:00', 1010.000,  1020.000),"
    // 2: January's 75 ties February's last reading and stands before 80 by
    //    id: 70, 75 and 80 are continuous, no gap.
    " (70, 2, '2027-02-10', '08:00:00', 1080.000,  1090.000),"
    " (75, 2, '2027-01-20', '08:00:00', 1090.000,  1100.000),"
    " (80, 2, '2027-02-12', '08:00:00', 1100.000,  1100.000),"
    // 3: two February sales end on the same reading, the later by id the
    //    earlier by date: the gap to 660 starts at 650.
    " (640, 3, '2027-02-08', '10:00:00', 1995.000, 2000.000),"
    " (650, 3, '2027-02-05', '10:00:00', 1990.000, 2000.000),"
    " (660, 3, '2027-02-09', '10:00:00', 2010.000, 2020.000),"
    // 4: the sale before February's lies 30 000 L below, the nozzle's
    //    oldest further down still: the gap starts at the nearer one, 82.
    " (81, 4, '2026-06-01', '08:00:00',    90.000,   100.000),"
    " (82, 4, '2026-09-01', '08:00:00', 20000.000, 20010.000),"
    " (83, 4, '2027-02-10', '08:00:00', 50000.000, 50010.000),"
    // 5: a sale without a date between two of February's: no gap.
    " (91, 5, '2027-02-10', '08:00:00', 1000.000, 1010.000),"
    " (92, 5, NULL,         NULL,       1010.000, 1050.000),"
    " (93, 5, '2027-02-12', '08:00:00', 1050.000, 1060.000),"
    // 0: no nozzle; its gap is nobody's.
    " (101, 0, '2027-02-10', '08:00:00', 100.000, 110.000),"
    " (102, 0, '2027-02-11', '08:00:00', 120.000, 130.000),"
    // 6: an open sale of January starts at 1009,995, which rounds to the
    //    gap's start: the gap is its, and it is shown with the gap's sales.
    " (111, 6, '2027-02-10', '08:00:00', 1000.000, 1010.000),"
    " (112, 6, '2027-01-05', '08:00:00', 1009.995, NULL),"
    " (113, 6, '2027-02-12', '08:00:00', 1020.000, 1030.000),"
    // 7: the sale before February's ends 4 990 L below its start, beyond
    //    the first look below the stretch and within 10 000 L of its end;
    //    an older one lies further down: the gap starts at 122.
    " (121, 7, '2026-06-01', '08:00:00',    90.000,   100.000),"
    " (122, 7, '2026-09-01', '08:00:00', 45000.000, 45010.000),"
    " (123, 7, '2027-02-10', '08:00:00', 50000.000, 50010.000),"
    // 8: February's first sale by reading ends at 1000,500, 4 000 L below
    //    its own start, and both of February's start at 5000: the sale
    //    before it, 131, and January's 133 inside the stretch still count:
    //    131 -> 132 runs backwards, 133 -> 134 is a gap.
    " (131, 8, '2027-01-20', '08:00:00',  990.000, 1000.000),"
    " (132, 8, '2027-02-10', '08:00:00', 5000.000, 1000.500),"
    " (133, 8, '2027-01-25', '08:00:00', 1000.500, 1100.000),"
    " (134, 8, '2027-02-12', '08:00:00', 5000.000, 5010.000);";

class AnalysisChainEdges : public AnalysisDatabase {
protected:
    void SetUp() override { db.Exec(kStation); }

    std::vector<Listed> Listing() {
        return AnalysisDatabase::Listing(At(2027, 2, 1), At(2027, 2, 28, 23, 59, 59));
    }
};

TEST_F(AnalysisChainEdges, EachEdgeOfTheChainIsReadAsTheChainOrderSays) {
    const std::vector<Listed> february = {
        {1, 55, 60, GapKind::LostFueling},   {3, 650, 660, GapKind::LostFueling},
        {4, 82, 83, GapKind::LostFueling},   {6, 111, 113, GapKind::Discontinuity},
        {7, 122, 123, GapKind::LostFueling}, {8, 131, 132, GapKind::Discontinuity},
        {8, 133, 134, GapKind::LostFueling},
    };
    for (const IndexSet &indexes : kIndexSets) {
        SCOPED_TRACE(indexes.name);
        if (*indexes.change) db.Exec(indexes.change);
        const std::vector<Listed> listed = Listing();
        EXPECT_EQ(listed, february);
        // The open sale that owns nozzle 6's gap is among the sales the
        // operator is shown with it.
        ASSERT_EQ(FDMemTable1.RecordCount(), 7);
        std::vector<std::int64_t> around;
        for (const SaleAround &sale : ReadSalesAround(ZConnection, FDMemTable1.Row(3)))
            around.push_back(sale.idVenda);
        EXPECT_EQ(around, (std::vector<std::int64_t>{111, 113, 112}));
    }
}

}  // namespace
