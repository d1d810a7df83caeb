#pragma once

#include <QStringList>

class TZConnection;

// Which indexes the station's table of sales has. A station's schema is its
// own: the audit chooses how to read a nozzle's chain by what it finds here,
// and never changes the schema.
struct StationIndexes {
    // An index that leads with (idBico, encerranteFinal): a nozzle's chain is
    // an index range, and the sale just before a reading one index dive.
    bool chainIndex = false;
    bool nozzleIndex = false;  // an index that leads with idBico
    bool dateIndex = false;    // an index that leads with dtVenda
    bool primaryKey = false;   // the table has one (idVenda), to read it once in its own order
};

// The statement that lists the indexes of `vendas` in the session's database:
// fixed text only.
QStringList StationIndexesLines();

// Reads them on the open session (connecting first). Errors propagate.
StationIndexes ReadStationIndexes(TZConnection &connection);
