#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "before_statement.h"
#include "index_sets.h"
#include "test_database.h"

// A station on which a sale of another date (or of none) is dated into
// February 2027 while an analysis of February runs. Each of nozzles 1 to 4
// has two February sales with such a sale between them in chain order, all
// three continuous: before and after the dating the only gap is nozzle 9's
// lost fueling (sales 91 and 92, 5 L). Listing 1010,00 to 1050,00 on a nozzle
// 1 to 4 is a gap that no state of the station had: the sale between was in
// neither read.
namespace dated_into_period {

inline const std::string kStation =
    "INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (1, 'GASOLINA COMUM', 6.199);"
    "INSERT INTO tanques (idTanque, idProduto) VALUES (1, 1);"
    "INSERT INTO bicos (idBico, idTanque) VALUES (1, 1), (2, 1), (3, 1), (4, 1), (9, 1);";

// The sales as they are before each try.
inline const std::string kSales =
    "DELETE FROM vendas;"
    "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES"
    " (11, 1, '2027-02-10', '08:00:00', 1000.000, 1010.000),"
    " (12, 1, NULL,         '09:00:00', 1010.000, 1050.000),"
    " (13, 1, '2027-02-12', '08:00:00', 1050.000, 1060.000),"
    " (21, 2, '2027-02-10', '08:00:00', 1000.000, 1010.000),"
    " (22, 2, NULL,         NULL,       1010.000, 1050.000),"
    " (23, 2, '2027-02-12', '08:00:00', 1050.000, 1060.000),"
    " (31, 3, '2027-02-10', '08:00:00', 1000.000, 1010.000),"
    " (32, 3, '2027-01-20', '09:00:00', 1010.000, 1050.000),"
    " (33, 3, '2027-02-12', '08:00:00', 1050.000, 1060.000),"
    " (41, 4, '2027-02-10', '08:00:00', 1000.000, 1010.000),"
    " (42, 4, '2027-03-20', '09:00:00', 1010.000, 1050.000),"
    " (43, 4, '2027-02-12', '08:00:00', 1050.000, 1060.000),"
    " (90, 9, '2027-01-31', '20:00:00',  90.000,  100.000),"
    " (91, 9, '2027-02-03', '08:00:00', 100.000,  110.000),"
    " (92, 9, '2027-02-04', '08:00:00', 115.000,  120.000);";

// The one row either state lists, as the CSV and the grid give it.
inline constexpr std::int64_t kListedEarlier = 91;
inline constexpr std::int64_t kListedLater = 92;

// The sale dated, and where the dating falls: just before the statement
// whose text starts with `beforeStatement`, after `skip` such statements.
struct Try {
    std::int64_t sale;
    const char *beforeStatement;
    int skip;
};

inline std::string DatingOf(std::int64_t sale) {
    return "UPDATE vendas SET dtVenda = '2027-02-11' WHERE idVenda = " + std::to_string(sale);
}

// Twenty tries for an index set: the four sales in turn, at each point where
// the analysis's reads of the period and of the sales around it stand apart.
// With the chain index the window's session reads everything, and the dating
// falls after its analysis query (before the probe, or before the dives that
// follow the probe and the count). Without it a second session reads around
// the period: the dating falls between the two sessions' first reads, or
// after the second session's first (its period readings, its probe).
inline std::vector<Try> Tries(bool chainIndex) {
    static const Try kChainPoints[] = {{0, "SELECT x.idVenda FROM vendas x", 0}, {0, "(SELECT x.idBico", 0}};
    static const Try kAheadPoints[] = {{0, "START TRANSACTION WITH CONSISTENT SNAPSHOT", 1},
                                       {0, "SELECT idBico, MIN(encerranteFinal)", 0},
                                       {0, "SELECT x.idVenda FROM vendas x", 0},
                                       {0, "START TRANSACTION WITH CONSISTENT SNAPSHOT", 1},
                                       {0, "START TRANSACTION WITH CONSISTENT SNAPSHOT", 1}};
    std::vector<Try> tries;
    for (int i = 0; i < 20; ++i) {
        Try t = chainIndex ? kChainPoints[(i / 4) % 2] : kAheadPoints[(i / 4) % 5];
        t.sale = 12 + 10 * (i % 4);
        tries.push_back(t);
    }
    return tries;
}

// Every try of every index set on `db`: the sales as before, the dating
// armed at its statement, then `listed()` (an analysis and what it lists,
// as the caller reads it), which must equal `expected` each time; an index
// set with a phantom fails by name.
template <typename Listing, typename Expected>
void ExpectNoPhantom(TestDatabase &db, const Expected &expected, const Listing &listed) {
    for (const IndexSet &indexes : kIndexSets) {
        if (*indexes.change) db.Exec(indexes.change);
        int phantoms = 0;
        for (const Try &t : Tries(indexes.chainIndex)) {
            SCOPED_TRACE(std::string(indexes.name) + ", sale " + std::to_string(t.sale) + " dated before " +
                         t.beforeStatement);
            db.Exec(kSales);
            const BeforeStatement dating(t.beforeStatement, t.skip, [&] { db.Exec(DatingOf(t.sale)); });
            const auto list = listed();
            EXPECT_TRUE(dating.Fired());
            EXPECT_EQ(db.Scalar("SELECT dtVenda FROM vendas WHERE idVenda = " + std::to_string(t.sale)),
                      "2027-02-11");
            EXPECT_EQ(list, expected);
            if (list != expected) ++phantoms;
        }
        EXPECT_EQ(phantoms, 0) << indexes.name;
    }
}

}  // namespace dated_into_period
