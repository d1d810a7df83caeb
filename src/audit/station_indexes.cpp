#include "audit/station_indexes.h"

#include <QMap>
#include <QString>

#include "db/connection.h"
#include "db/query.h"

QStringList StationIndexesLines() {
    return {
        QStringLiteral("SELECT INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME"),
        QStringLiteral("FROM information_schema.STATISTICS"),
        QStringLiteral("WHERE TABLE_SCHEMA = DATABASE()"),
        QStringLiteral("  AND TABLE_NAME = 'vendas'"),
        QStringLiteral("ORDER BY INDEX_NAME, SEQ_IN_INDEX"),
    };
}

StationIndexes ReadStationIndexes(TZConnection &connection) {
    TZQuery query(&connection);
    query.SQL().SetLines(StationIndexesLines());
    query.Open();
    // Each index's leading columns, in order; column names compare without
    // letter case, as the server's do.
    QMap<QString, QStringList> leading;
    if (!query.Eof()) {
        const TZField &index = query.FieldByName(QStringLiteral("INDEX_NAME"));
        const TZField &column = query.FieldByName(QStringLiteral("COLUMN_NAME"));
        for (; !query.Eof(); query.Next()) leading[index.AsString()] << column.AsString().toLower();
    }
    StationIndexes found;
    found.primaryKey = leading.contains(QStringLiteral("PRIMARY"));
    for (const QStringList &columns : std::as_const(leading)) {
        const QString first = columns.value(0);
        if (first == QLatin1String("idbico")) {
            found.nozzleIndex = true;
            // InnoDB appends the primary key (idVenda) to every secondary
            // index, so the two leading columns are enough for chain order.
            if (columns.value(1) == QLatin1String("encerrantefinal")) found.chainIndex = true;
        }
        if (first == QLatin1String("dtvenda")) found.dateIndex = true;
    }
    return found;
}
