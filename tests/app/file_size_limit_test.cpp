// An export that runs into the process's file-size limit (ulimit -f).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "audit/gap_table.h"
#include "exports/file_size_limit.h"
#include "gap_rows.h"
#include "modal_answerer.h"

namespace {

// Lowers this process's file-size limit while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit lowered = before_;
        // Only the soft limit is lowered: a process without privileges cannot raise its hard limit
        // again, and the destructor has to restore the old value.
        lowered.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }
    bool Ok() const { return ok_; }

private:
    rlimit before_{};
    bool ok_ = false;
};

TEST(FileSizeLimit, AnExportPastItEndsInTheErrorBoxWithNothingWritten) {
    IgnoreFileSizeLimitSignal();  // as the program does at start
    TForm1 form([] { return QDate(2024, 2, 17); });
    // Thirty rows make either file larger than the 100 bytes allowed, which the size check at the
    // end of the loop confirms.
    AppendGaps(*form.FDMemTable1, SomeGaps(30));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    struct Case {
        QAction *action;
        const char *file;
    };
    const Case cases[] = {{form.Exits->actExportarCsv, "quebras.csv"},
                          {form.Exits->actRelatorioPdf, "quebras.pdf"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        form.Exits->AskSavePath = [&](const QString &, const QString &, const QString &) { return path; };
        // Outlives the limit below, so the count still being 1 after the second export shows that
        // it raised no box.
        ModalAnswerer answerer({QMessageBox::Ok});
        {
            // The limit holds for the whole process, so it is kept just around the trigger; other
            // files written meanwhile, such as redirected test output, would meet it too.
            const FileSizeLimit limit(100);
            ASSERT_TRUE(limit.Ok());
            c.action->trigger();
        }
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Critical);
        // The system's reason, the report's too (found only when it is committed).
        EXPECT_EQ(answerer.Seen()[0].text,
                  QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(EFBIG))));
        // Hidden entries are listed as well, so a leftover temporary file with a dot name would
        // also fail this.
        EXPECT_TRUE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        // A wait cursor left set after the failure would show up here.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        // Below the limit the same export writes its file.
        c.action->trigger();
        EXPECT_EQ(answerer.Seen().size(), 1u);
        EXPECT_GT(QFileInfo(path).size(), 100);
        // Empties the folder again, since the next case expects to find nothing in it after its
        // own failed export.
        ASSERT_TRUE(QFile::remove(path));
    }
}

}  // namespace
