#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// When the window tells the operator that the station database lacks the
// index its sales' chain is read by, so that every analysis reads the whole
// history (the operator's guide gives the index to add): once per station
// and run of the program, as the notice of the list's line, never in a box.
class ChainIndexNotice {
public:
    static QString Text();

    // What an analysis of `station` (host, port and database) found.
    void IndexesRead(const QString &station, bool chainIndex);
    // After an analysis of `station` that ended: the notice to show the first
    // time the station is known to lack the index; empty otherwise.
    QString ToTell(const QString &station);

private:
    QHash<QString, bool> lacksChainIndex_;
    QSet<QString> told_;
};
