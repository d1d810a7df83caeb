#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <atomic>
#include <optional>

#include "audit/audit_period.h"
#include "audit/gap_sums.h"

struct StationEntry;

// What every station of a run shares.
struct StationJob {
    QString listFolder;    // where a relative senha_arquivo is looked for
    QString outputFolder;  // absolute
    QString libraryLocation;
    AuditPeriod period{0, 0};
    QLocale locale;            // the numbers and dates of the files, as the window's exits take them
    int stationSeconds = 600;  // each station's time limit
    // Set when the run is to end (Ctrl+C): stations under way stop, the
    // others do not start.
    const std::atomic<bool> *interrupted = nullptr;
};

// What one station came to: its sums when analysed and written, else why not.
struct StationOutcome {
    QString name;
    QString server;  // host:port, as far as the station list tells
    std::optional<GapSum> sums;
    QString error;  // in Portuguese or the server's words; empty when analysed
    double seconds = 0;

    bool Analysed() const { return sums.has_value(); }
};

// One station, on its own connection: the window's Analyze command over the
// period, then <nome>.csv and <nome>.pdf in the output folder as the window's
// exits write them, the report with the station's name and its sums per
// product (both written whole before either takes its name). A
// station that fails leaves neither, not even one of an earlier run. Sends
// nothing but the analysis and the read of its nozzles' products. Never
// throws: a failure is the outcome's error, with the window's sentence under
// a server refusal. A station that passes the job's time limit, or is under
// way when the run is interrupted, is stopped (its statement cancelled, or
// its connection attempt given up) and writes no files.
StationOutcome AuditStation(const StationEntry &station, const StationJob &job);

// The outcome of a station the run did not start, being interrupted.
StationOutcome StationNotStarted(const StationEntry &station);
