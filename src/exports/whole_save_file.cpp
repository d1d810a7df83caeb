/*
 * Writes through a temporary file that takes the target's place at commit. Callers open, write and
 * commit in that order; a failure in one of these steps goes to ThrowSaveError, which drops the
 * temporary file and throws with the path and the reason.
 */
#include "exports/whole_save_file.h"

#include <QDir>

#include "calc/exception.h"

namespace {

[[noreturn]] void ThrowSaveError(QSaveFile &file) {
    // CommitSaved passes a plain QSaveFile, so the cast may give null and errorString() is then
    // the reason.
    const auto *whole = dynamic_cast<const WholeSaveFile *>(&file);
    const QString reason =
        whole && !whole->WriteFailure().isEmpty() ? whole->WriteFailure() : file.errorString();
    file.cancelWriting();
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(file.fileName()), reason)
                        .toStdString());
}

}  // namespace

qint64 WholeSaveFile::writeData(const char *data, qint64 len) {
    qint64 done = 0;
    while (done < len) {
        // The write that gets nothing done sets the error the commit reports.
        const qint64 now = QSaveFile::writeData(data + done, len - done);
        // Zero counts as a failure as well, or the loop would go round for ever.
        if (now <= 0) {
            // Keeps the first reason; later failures do not replace it.
            if (writeFailure_.isEmpty()) writeFailure_ = errorString();
            return -1;
        }
        done += now;
    }
    return done;
}

void OpenForSaving(WholeSaveFile &file) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) ThrowSaveError(file);
}

void WriteWhole(WholeSaveFile &file, const QByteArray &bytes) {
    if (file.write(bytes) != bytes.size()) ThrowSaveError(file);
}

void CommitSaved(QSaveFile &file) {
    // commit() renames the temporary file, unless a write failed; without it
    // the temporary file is dropped.
    if (!file.commit()) ThrowSaveError(file);
}

void SaveFileAtomically(const QString &path, const QByteArray &bytes) {
    WholeSaveFile file(path);
    OpenForSaving(file);
    WriteWhole(file, bytes);
    CommitSaved(file);
}
