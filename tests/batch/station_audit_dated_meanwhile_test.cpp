// One station of the batch program while a sale is dated into its period
// during the analysis, at each point where the analysis's reads stand apart,
// under every set of indexes: its CSV, read back, holds the one gap the
// station had, never one that no state of it had.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "batch/station_audit.h"
#include "batch/station_list.h"
#include "dated_into_period.h"
#include "db/client_threads.h"
#include "test_server.h"

namespace {

using namespace dated_into_period;

TEST(StationAuditDatedMeanwhile, ASaleDatedIntoThePeriodMeanwhileWritesNoPhantom) {
    TestDatabase db;
    db.Exec(kStation);
    const ConnectionSettings server = TestServerSettings(db.Name());
    const QString password = QStringLiteral("QE_TEST_DB_PASSWORD");
    StationEntry station{QStringLiteral("posto"),
                         1,
                         {{QStringLiteral("host"), server.hostName},
                          {QStringLiteral("porta"), QString::number(server.port)},
                          {QStringLiteral("banco"), server.database},
                          {QStringLiteral("usuario"), server.user},
                          {QStringLiteral("senha_env"), password}}};
    ASSERT_EQ(qEnvironmentVariable("QE_TEST_DB_PASSWORD"), server.password);
    QTemporaryDir output;
    StationJob job;
    job.outputFolder = output.path();
    job.listFolder = output.path();
    job.libraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    job.period = AuditPeriod::OfDays(QDate(2027, 2, 1), QDate(2027, 2, 28));
    job.locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    PrepareClientThreads(job.libraryLocation);

    // The CSV's one data row (the second line) holds the nozzle and both readings.
    const auto dataLines = [&] {
        QFile csv(output.filePath(QStringLiteral("posto.csv")));
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        QStringList lines =
            QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (!lines.isEmpty()) lines.removeFirst();  // the titles
        return lines;
    };
    db.Exec(kSales);
    ASSERT_TRUE(AuditStation(station, job).Analysed());
    const QStringList theStations = dataLines();
    ASSERT_EQ(theStations.size(), 1);
    ASSERT_TRUE(theStations[0].startsWith(QStringLiteral("9;"))) << theStations[0].toStdString();

    ExpectNoPhantom(db, theStations, [&] {
        const StationOutcome outcome = AuditStation(station, job);
        EXPECT_TRUE(outcome.Analysed()) << outcome.error.toStdString();
        return dataLines();
    });
}

}  // namespace
