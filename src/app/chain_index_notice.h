#pragma once

#include <QHash>
#include <QLabel>
#include <QString>

// The window's line that tells the operator that the station database lacks
// the index its sales' chain is read by, so that every analysis reads the
// whole history (the operator's guide gives the index to add). No box: it
// shows beside the button while the list is of such a database.
class ChainIndexNotice : public QLabel {
    Q_OBJECT
public:
    explicit ChainIndexNotice(QWidget *parent);

    static QString NoticeText();

    // What an analysis of `station` (host, port and database) found.
    void IndexesRead(const QString &station, bool chainIndex);
    // After an analysis of `station` that ended: shown when that station is
    // known to lack the index, hidden otherwise.
    void AnalysisFinished(const QString &station);

private:
    QHash<QString, bool> lacksChainIndex_;  // read once per station and run of the program
};
