#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "audit/audit_period.h"

// Stations analysed at once when --paralelo is not given, and the most.
inline constexpr int kDefaultParallel = 4;
inline constexpr int kMaxParallel = 32;
// How long one station may take, in seconds, when --limite is not given,
// and the most that may be given.
inline constexpr int kDefaultStationSeconds = 600;
inline constexpr int kMaxStationSeconds = 86400;

// What one run of the batch program is asked to do.
struct BatchOptions {
    QString stationsFile;  // --postos
    QDate start;           // --de, or the first day of the month before today
    QDate end;             // --ate, or its last day
    int nozzle = 0;        // --bico; 0: every nozzle
    int parallel = kDefaultParallel;
    int stationSeconds = kDefaultStationSeconds;  // --limite
    QString outputFolder;                         // --saida
    // --pasta-do-periodo: the files go into a folder of --saida named for the
    // audited period (PeriodFolderName), not into --saida itself.
    bool folderPerPeriod = false;

    // The period the options ask for: whole days, as the window's boxes give it.
    AuditPeriod Period() const { return AuditPeriod::OfDays(start, end, nozzle); }
};

// The command line read: the options, or a request for the help text or the
// version, or the reason it cannot be used (in Portuguese, naming the option).
struct CommandLine {
    std::optional<BatchOptions> options;
    bool help = false;
    QString error;
    bool version = false;  // --version
};

// Reads the arguments after the program's name. Each option takes its value
// as the next argument or after "="; none may be given twice. `today` is the
// local date that --mes-anterior counts from.
CommandLine ReadCommandLine(const QStringList &arguments, const QDate &today);

// The calendar month before the one that holds `today`.
std::pair<QDate, QDate> PreviousMonth(const QDate &today);

// The folder of a period's files under --pasta-do-periodo: "2024-12" for a
// whole calendar month, else "2024-12-01_a_2024-12-15"; named for the period
// audited, not for the day of the run.
QString PeriodFolderName(const AuditPeriod &period);

// The --help text, in Portuguese.
QString BatchHelpText();
