// windows.h first: the other system headers need its types.
#include <windows.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "poppler.h"
#include "under_wine.h"

namespace {

// Wine's own: a Windows path's Linux form, on the process heap.
using UnixFileName = char *(CDECL *)(const wchar_t *);

// Looked up at run time, since only Wine's kernel32 exports this function; on Windows itself the
// lookup gives null and PopplerPath returns its path unchanged.
UnixFileName UnixFileNameOf() {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    return kernel32 ? reinterpret_cast<UnixFileName>(
                          reinterpret_cast<void *>(GetProcAddress(kernel32, "wine_get_unix_file_name")))
                    : nullptr;
}

// Within single quotes the shell reads nothing specially. A quote in the text closes the string,
// adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
QByteArray ShellQuoted(const QString &text) {
    QByteArray quoted = text.toUtf8();
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

}  // namespace

QString PopplerPath(const QString &path) {
    const UnixFileName unixFileName = UnixFileNameOf();
    if (!unixFileName) return path;
    const std::wstring windows = QDir::toNativeSeparators(QDir(path).absolutePath()).toStdWString();
    char *unix = unixFileName(windows.c_str());
    if (!unix) return path;
    const QString result = QString::fromUtf8(unix);
    // The name lies on the process heap and is the caller's to free, which must wait until it is
    // copied into result.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

QByteArray RunPoppler(const QString &program, const QStringList &arguments) {
    if (!UnderWine()) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000))
            << program.toStdString() << " (poppler-utils) did not run";
        return process.readAllStandardOutput();
    }
    // Declared before the files in it, so it is destroyed after they are closed: Windows does not
    // delete a file that is still open.
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("output"));
    QByteArray script = "exec >" + ShellQuoted(PopplerPath(output) + QStringLiteral(".part")) +
                        "\n/usr/bin/" + program.toUtf8();
    for (const QString &argument : arguments) script += ' ' + ShellQuoted(argument);
    // The program writes to output.part, and the rename within one folder makes output appear in
    // one step. The loop below looks only for that name, so it cannot find a half-written file.
    script += "\nmv " + ShellQuoted(PopplerPath(output) + QStringLiteral(".part")) + ' ' +
              ShellQuoted(PopplerPath(output)) + '\n';
    QFile file(folder.filePath(QStringLiteral("run.sh")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    EXPECT_TRUE(QProcess::startDetached(QStringLiteral("Z:/bin/sh"), {PopplerPath(file.fileName())}));
    // Bounded only so that a program that never ends fails the test.
    for (int i = 0; i < 6000 && !QFile::exists(output); ++i) QThread::msleep(10);
    QFile result(output);
    EXPECT_TRUE(result.open(QIODevice::ReadOnly)) << program.toStdString() << " (poppler-utils) did not run";
    return result.readAll();
}
