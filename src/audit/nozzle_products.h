#pragma once

#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

class TGapTable;
class TZConnection;

// Each nozzle's product, as the analysis's price finds it: the nozzle's tank
// and that tank's product (bicos -> tanques -> produtos). A nozzle without
// tank or product has none.
using NozzleProducts = std::map<std::int32_t, std::int64_t>;

// The one statement that reads them for some nozzles (ascending, at least
// one); only their numbers are joined into it, as decimal digits.
QStringList NozzleProductsLines(const std::vector<std::int32_t> &nozzles);

// The products of the nozzles of the table's gaps, read on the connection;
// an empty table sends nothing. Reads, never writes.
NozzleProducts ReadNozzleProducts(TZConnection &connection, const TGapTable &table);
