#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// A file saved whole or not at all. Opened unbuffered, and each write is
// repeated for the rest until every byte is written or one fails: a write cut
// short (the file-size limit, a full disk) then fails with the system's
// reason and fails the commit, where Qt would otherwise take the first part
// for the whole.
class WholeSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

    // The system's reason for the first write that failed, or an empty text.
    // Qt forgets it when the file is closed for the commit: a writer that
    // does not look at each write's result (the PDF's) would otherwise be
    // told only "Unknown error".
    const QString &WriteFailure() const { return writeFailure_; }

protected:
    qint64 writeData(const char *data, qint64 len) override;

private:
    QString writeFailure_;
};

// A file is written to a temporary file beside its path and renamed to the
// path only when every byte is written: a failure leaves no file behind, and
// an existing file is kept as it was.
// Opens such a file for writing; a target that cannot be written (no such
// folder, a folder by that name, a file that may not be changed) fails here,
// before anything is made. Throws Exception on failure.
void OpenForSaving(WholeSaveFile &file);

// Writes every byte, or drops the file and throws with the system's reason.
void WriteWhole(WholeSaveFile &file, const QByteArray &bytes);
// Renames what was written to the path. Throws Exception on failure (a
// write that failed on the way included) and leaves no file behind.
void CommitSaved(QSaveFile &file);
// Both, around writing the bytes.
void SaveFileAtomically(const QString &path, const QByteArray &bytes);
