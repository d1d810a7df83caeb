// The save dialog as the user meets it, with HOME a fresh folder: where it
// starts, the folder it remembers, the extension it adds, and that nothing
// but the exported files is left under the home folder.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "gap_rows.h"
#include "util/scope_exit.h"

namespace {

#ifndef _WIN32  // Windows takes the home and Documents folders from the account, not from HOME
// Answers the next save dialog: notes the folder it shows, types a name into
// it and presses Enter.
class DialogTyper : public QObject {
public:
    explicit DialogTyper(QString name) : name_(std::move(name)) {
        connect(&timer_, &QTimer::timeout, this, &DialogTyper::Poll);
        timer_.start(50);
    }
    QString shownFolder;
    bool answered = false;

private:
    void Poll() {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || answered) return;
        answered = true;
        shownFolder = dialog->directory().absolutePath();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            dialog->reject();
            return;
        }
        edit->selectAll();
        QTest::keyClicks(edit, name_);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString name_;
    QTimer timer_;
};

QStringList EverythingUnder(const QString &folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

TEST(SaveDialog, StartsAtHomeRemembersTheFolderAddsTheExtensionAndLeavesNothingElse) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    const ScopeExit restore([&] {
        qputenv("HOME", oldHome);
        if (!oldConfig.isNull()) qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("relatorios")));

    {
        TForm1 form{[] { return QDate(2024, 9, 20); }};
        AppendGaps(*form.FDMemTable1, SomeGaps(2));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

        // No documents folder here: the dialog opens at home.
        DialogTyper first(QStringLiteral("relatorios/lista"));
        form.Exits->actExportarCsv->trigger();
        ASSERT_TRUE(first.answered);
        EXPECT_EQ(first.shownFolder, QDir(home.path()).absolutePath());
        EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("relatorios/lista.csv"))));

        // The next one opens where the last file went.
        DialogTyper second(QStringLiteral("resumo"));
        form.Exits->ReportProgressAfterMs = 60000;
        form.Exits->actRelatorioPdf->trigger();
        ASSERT_TRUE(second.answered);
        EXPECT_EQ(second.shownFolder, QDir(home.filePath(QStringLiteral("relatorios"))).absolutePath());
    }
    EXPECT_EQ(EverythingUnder(home.path()),
              (QStringList{QStringLiteral("relatorios"), QStringLiteral("relatorios/lista.csv"),
                           QStringLiteral("relatorios/resumo.pdf")}));
}
#endif

// A name given without an extension by whatever asks gets the file's own.
TEST(SaveDialog, ANameWithoutExtensionGetsOne) {
    QTemporaryDir folder;
    TForm1 form{[] { return QDate(2024, 9, 20); }};
    AppendGaps(*form.FDMemTable1, SomeGaps(1));
    form.Exits->AskSavePath = [&](const QString &, const QString &, const QString &) {
        return folder.filePath(QStringLiteral("quebras"));
    };
    form.Exits->ExportGapsCsv();
    form.Exits->ExportGapsPdf();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("quebras.csv"), QStringLiteral("quebras.pdf")}));
}

}  // namespace
