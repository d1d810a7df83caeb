#pragma once

// poppler-utils' programs (pdftotext, pdftoppm), which read the PDF files
// the tests make. They are Linux programs: a Windows test program under Wine
// starts them through Wine, which cannot wait for them, so there they write
// their output to a file that is moved into place once they have ended.

#include <QByteArray>
#include <QString>
#include <QStringList>

// A file's path as the program must be given it: a Linux path under Wine.
QString PopplerPath(const QString &path);

// Runs the program with the arguments and returns what it wrote to its
// standard output; fails the calling test when it did not run to its end.
QByteArray RunPoppler(const QString &program, const QStringList &arguments);
