/*
 * Runs the poppler programs directly as child processes and returns their standard output; paths
 * are passed on unchanged.
 */
#include <gtest/gtest.h>
#include <QProcess>

#include "poppler.h"

QString PopplerPath(const QString &path) {
    return path;
}

QByteArray RunPoppler(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString() << " (poppler-utils) did not run";
    return process.readAllStandardOutput();
}
