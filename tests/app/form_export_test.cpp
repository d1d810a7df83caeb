// The gap list's ways out, driven through the window as a user would: Ctrl+C
// and the grid's context menu. Runs under pt_BR and again under en_US.
#include <gtest/gtest.h>
#ifndef _WIN32  // the file-size limit is a POSIX mechanism
#include <sys/resource.h>
#endif
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "app/data_source.h"
#include "app/db_grid_ex.h"
#include "app/error_display.h"
#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "app/list_status_line.h"
#include "app/spin_edit.h"
#include "gap_rows.h"
#include "modal_answerer.h"
#include "poppler.h"

namespace {

// Two nozzles, one row without a price, a gap that starts at midnight.
QDateTime At(int day, int h, int m, int s) {
    return QDateTime(QDate(2024, 9, day), QTime(h, m, s));
}

const std::vector<GapRow> kRows = {
    {1, QStringLiteral("03/09/2024 07:12:05 - 03/09/2024 07:40:51"), 152310.42, 152331.87, 100231, 100236,
     5.799, QString(), At(3, 7, 12, 5), At(3, 7, 40, 51)},
    {2, QStringLiteral("05/09/2024 - 05/09/2024 06:15:44"), 98044.75, 98060.00, 100402, 100411, 6.19,
     QString(), At(5, 0, 0, 0), At(5, 6, 15, 44)},
    {1, QStringLiteral("11/09/2024 18:02:33 - 11/09/2024 18:25:09"), 1234567.89, 1234580.23, 100874, 100879,
     std::nullopt, QString(), At(11, 18, 2, 33), At(11, 18, 25, 9)},
};

// What each locale must show for kRows.
struct LocaleTexts {
    QStringList rows;  // the clipboard line of each row, without its line feed
    QByteArray csv;
    QString period;
    QString madeAt;
    QStringList sums;  // lines of the sums table: nozzle 1, nozzle 2, all
};

const QString kTitles =
    QStringLiteral("Bico\tData\tEncerranteInicial\tEncerranteFinal\tQtde\tVal. Un\tTotal");
// The copy ends each line with the row's kind, as the CSV does.
const QString kCopyTitles = kTitles + QStringLiteral("\tSituação");

const LocaleTexts &Expected() {
    static const LocaleTexts brazil{
        {QStringLiteral(
             "1\t03/09/2024 07:12:05 - 03/09/2024 07:40:51\t152.310,42\t152.331,87\t21,45\t5,799\tR$ "
             "124,39"),
         QStringLiteral("2\t05/09/2024 - 05/09/2024 06:15:44\t98.044,75\t98.060,00\t15,25\t6,190\tR$ 94,40"),
         QStringLiteral(
             "1\t11/09/2024 18:02:33 - 11/09/2024 18:25:09\t1.234.567,89\t1.234.580,23\t12,34\t\t")},
        "\xEF\xBB\xBF"
        "Bico;Data;EncerranteInicial;EncerranteFinal;Qtde;Val. Un;Total;idVendaAnterior;idVendaPosterior;"
        "Início;Fim;Situação\r\n"
        "1;03/09/2024 07:12:05 - 03/09/2024 "
        "07:40:51;\"152310,42\";\"152331,87\";\"21,45\";\"5,799\";\"124,39\";"
        "100231;100236;2024-09-03T07:12:05;2024-09-03T07:40:51;Abastecimento perdido\r\n"
        "2;05/09/2024 - 05/09/2024 "
        "06:15:44;\"98044,75\";\"98060,00\";\"15,25\";\"6,190\";\"94,40\";100402;100411;"
        "2024-09-05T00:00:00;2024-09-05T06:15:44;Abastecimento perdido\r\n"
        "1;11/09/2024 18:02:33 - 11/09/2024 18:25:09;\"1234567,89\";\"1234580,23\";\"12,34\";;;100874;100879;"
        "2024-09-11T18:02:33;2024-09-11T18:25:09;Abastecimento perdido\r\n",
        QStringLiteral("01/09/2024 a 30/09/2024"),
        QStringLiteral("20/09/2024 14:03"),
        {QStringLiteral("1 2 33,79 R$ 124,39 1 12,34 0"), QStringLiteral("2 1 15,25 R$ 94,40 0 0,00 0"),
         QStringLiteral("Todos 3 49,04 R$ 218,79 1 12,34 0")}};
    static const LocaleTexts unitedStates{
        {QStringLiteral(
             "1\t03/09/2024 07:12:05 - 03/09/2024 07:40:51\t152,310.42\t152,331.87\t21.45\t5.799\t$124.39"),
         QStringLiteral("2\t05/09/2024 - 05/09/2024 06:15:44\t98,044.75\t98,060.00\t15.25\t6.190\t$94.40"),
         QStringLiteral(
             "1\t11/09/2024 18:02:33 - 11/09/2024 18:25:09\t1,234,567.89\t1,234,580.23\t12.34\t\t")},
        // These Data texts are written as under pt_BR; Início and Fim come
        // from the sales themselves all the same.
        "\xEF\xBB\xBF"
        "Bico,Data,EncerranteInicial,EncerranteFinal,Qtde,Val. Un,Total,idVendaAnterior,idVendaPosterior,"
        "Início,Fim,Situação\r\n"
        "1,03/09/2024 07:12:05 - 03/09/2024 07:40:51,152310.42,152331.87,21.45,5.799,124.39,100231,100236,"
        "2024-09-03T07:12:05,2024-09-03T07:40:51,"
        "Abastecimento perdido\r\n"
        "2,05/09/2024 - 05/09/2024 06:15:44,98044.75,98060.00,15.25,6.190,94.40,100402,100411,"
        "2024-09-05T00:00:00,2024-09-05T06:15:44,"
        "Abastecimento perdido\r\n"
        "1,11/09/2024 18:02:33 - 11/09/2024 18:25:09,1234567.89,1234580.23,12.34,,,100874,100879,"
        "2024-09-11T18:02:33,2024-09-11T18:25:09,"
        "Abastecimento perdido\r\n",
#ifdef _WIN32
        // Windows' American short date has four-digit years, CLDR's two.
        QStringLiteral("9/1/2024 a 9/30/2024"),
        QStringLiteral("9/20/2024 2:03 PM"),
#else
        QStringLiteral("9/1/24 a 9/30/24"),
        QStringLiteral("9/20/24 2:03 PM"),
#endif
        {QStringLiteral("1 2 33.79 $124.39 1 12.34 0"), QStringLiteral("2 1 15.25 $94.40 0 0.00 0"),
         QStringLiteral("Todos 3 49.04 $218.79 1 12.34 0")}};
    return QLocale::system().name() == QLatin1String("en_US") ? unitedStates : brazil;
}

// A row's clipboard line: the grid's texts, then its kind.
QString Copied(int row) {
    return Expected().rows[row] + QStringLiteral("\tAbastecimento perdido");
}

// The grid's currency texts hold a no-break space; the expectations above
// are written with a plain one.
QString Plain(QString text) {
    return text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
}

// The text of a PDF as pdftotext reads it, every run of blanks made one space.
QStringList PdfLines(const QString &path) {
    const QString text = QString::fromUtf8(RunPoppler(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), PopplerPath(path), QStringLiteral("-")}));
    QStringList lines;
    for (const QString &line : text.split(u'\n')) lines << Plain(line).simplified();
    return lines;
}

bool HasLine(const QStringList &lines, const QString &wanted) {
    return lines.contains(wanted);
}

// The report's progress dialog as the user meets it: what it showed, and,
// when asked, a click on its Cancel button as soon as it shows.
class ProgressWatcher : public QObject {
public:
    explicit ProgressWatcher(bool cancel) : cancel_(cancel) {
        QApplication::instance()->installEventFilter(this);
    }
    ~ProgressWatcher() override { QApplication::instance()->removeEventFilter(this); }

    QStringList seen;  // the window title and the button's text of each dialog shown

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *dialog = qobject_cast<QProgressDialog *>(watched);
        if (!dialog || event->type() != QEvent::Show) return false;
        auto *button = dialog->findChild<QPushButton *>();
        seen << dialog->windowTitle() << (button ? button->text() : QString());
        if (cancel_ && button)
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        return false;
    }

private:
    bool cancel_;
};

class FormExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        form.Exits->Now = [] { return QDateTime(QDate(2024, 9, 20), QTime(14, 3, 12)); };
        form.Exits->AskSavePath = [this](const QString &caption, const QString &suggested,
                                         const QString &filter) {
            asked << QStringList{caption, suggested, filter};
            return answer;
        };
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QApplication::clipboard()->clear();
    }

    void Fill() {
        AppendGaps(*form.FDMemTable1, kRows);
        QApplication::processEvents();
    }

    TDBGridEx &Grid() { return *form.DBGridEx1; }
    QPoint CellCentre(int row, int field) { return Grid().visualRect(form.ds1->index(row, field)).center(); }

    // A right click on the grid, then a left click on the menu's entry.
    void ChooseFromMenu(QAction *action, QPoint at = QPoint(200, 300)) {
        QTest::mouseClick(Grid().viewport(), Qt::RightButton, {}, at);
        // The platform follows the right button with a context-menu event.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, Grid().viewport()->mapToGlobal(at));
        QApplication::sendEvent(Grid().viewport(), &request);
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no context menu";
        ASSERT_EQ(menu, form.Exits->Menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QApplication::processEvents();
    }

    std::string Clipboard() { return Plain(QApplication::clipboard()->text()).toStdString(); }

    QByteArray Read(const QString &path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QStringList Entries() {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
    QString answer;            // what the injected file dialog answers
    QList<QStringList> asked;  // caption, suggested path, filter of each question
    TForm1 form{[] { return QDate(2024, 9, 20); }};
};

TEST_F(FormExport, TheMenuOffersBothWritesAndTheThreeWaysOutAndAddsNoControl) {
    ASSERT_NE(form.Exits->Menu, nullptr);
    QStringList texts;
    for (QAction *action : form.Exits->Menu->actions())
        if (!action->isSeparator()) texts << action->text();
    EXPECT_EQ(
        texts,
        (QStringList{QStringLiteral("Gerar ABS\u2026"), QStringLiteral("Gravar ABS das selecionadas\u2026"),
                     QStringLiteral("Mostrar vendas ao redor\u2026"), QStringLiteral("Copiar"),
                     QStringLiteral("Exportar CSV\u2026"), QStringLiteral("Relatório PDF\u2026")}));
    EXPECT_EQ(form.Exits->actCopiar->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_FALSE(form.Exits->Menu->isVisible());
    EXPECT_EQ(Grid().geometry(), QRect(0, 95, 922, 625));
}

// The grid's commands on an empty list say that there is nothing to work on,
// and send nothing (no server answers here: anything sent would be an error box).
TEST_F(FormExport, TheRowCommandsOnAnEmptyListSayNothingIsSelected) {
    form.edtLocalHostName->setText(QStringLiteral("127.0.0.1"));
    form.edtLocalPort->setText(QStringLiteral("1"));
    struct Case {
        QAction *action;
        QString said;
    } const cases[] = {
        {form.Exits->Menu->findChild<QAction *>(QStringLiteral("actGerarAbs")),
         QStringLiteral("Nenhuma quebra selecionada: nada foi gravado.")},
        {form.actGravarSelecionadas, QStringLiteral("Nenhuma quebra selecionada: nada foi gravado.")},
        {form.actMostrarVendas, QStringLiteral("Nenhuma quebra selecionada.")},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.action, nullptr);
        SCOPED_TRACE(c.action->text().toStdString());
        form.StatusLine->ShowListLine(QString());
        ModalAnswerer answerer({QMessageBox::Ok});
        ChooseFromMenu(c.action);
        EXPECT_TRUE(answerer.Seen().empty());
        EXPECT_EQ(form.StatusLine->Notice(), c.said);
        EXPECT_EQ(form.StatusLine->ShownLines().join(u' '), c.said);
    }
}

TEST_F(FormExport, CtrlCCopiesTheCurrentRowUnderATitleLine) {
    Fill();
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(1, TGapTable::Qtde));
    QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), (kCopyTitles + u'\n' + Copied(1) + u'\n').toStdString());
    EXPECT_EQ(form.StatusLine->Notice(), QStringLiteral("1 linha copiada."));
    EXPECT_EQ(form.FDMemTable1->RecNo(), 1);  // copying moves nothing
}

TEST_F(FormExport, CtrlCAndCopiarCopyEverySelectedRow) {
    Fill();
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(0, TGapTable::Data));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(2, TGapTable::Total));
    const QString all = kCopyTitles + u'\n' + Copied(0) + u'\n' + Copied(1) + u'\n' + Copied(2) + u'\n';
    QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), all.toStdString());

    // Ctrl+A selects every row.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(1, TGapTable::Data));
    QTest::keyClick(&Grid(), Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->clear();
    QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), all.toStdString());

    // Rows 0 and 2 only: a Ctrl+click adds a row to the selection.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(0, TGapTable::Data));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(2, TGapTable::Bico));
    QApplication::clipboard()->clear();
    ChooseFromMenu(form.Exits->actCopiar, CellCentre(2, TGapTable::Bico));
    EXPECT_EQ(Clipboard(), (kCopyTitles + u'\n' + Copied(0) + u'\n' + Copied(2) + u'\n').toStdString());

    // Keyboard selection too: Shift+Up from a click on the last row.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(2, TGapTable::Data));
    QTest::keyClick(&Grid(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), (kCopyTitles + u'\n' + Copied(1) + u'\n' + Copied(2) + u'\n').toStdString());
}

TEST_F(FormExport, ExportarCsvWritesEveryRowToTheChosenFile) {
    Fill();
    answer = folder.filePath(QStringLiteral("quebras.csv"));
    ChooseFromMenu(form.Exits->actExportarCsv);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0], QStringLiteral("Exportar CSV"));
    // In the documents folder, or at home where there is none.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(asked[0][1], QDir(QDir(documents).exists() ? documents : QDir::homePath())
                               .filePath(QStringLiteral("quebras_2024-09-01_2024-09-30.csv")));
    EXPECT_EQ(Read(answer), Expected().csv);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The line says where.
    EXPECT_EQ(form.StatusLine->Notice(),
              QStringLiteral("CSV gravado em %1 (3 linhas).").arg(QDir::toNativeSeparators(answer)));

    // Cancelling the dialog writes nothing.
    answer.clear();
    QFile::remove(folder.filePath(QStringLiteral("quebras.csv")));
    ChooseFromMenu(form.Exits->actExportarCsv);
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(FormExport, AFailedWriteShowsTheErrorAndLeavesNoFile) {
    Fill();
    QFile plain(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A folder that is a file cannot be written, not even by root.
    answer = folder.filePath(QStringLiteral("notes.txt/quebras.csv"));
    ModalAnswerer answerer({QMessageBox::Ok});
    ChooseFromMenu(form.Exits->actExportarCsv);
    ChooseFromMenu(form.Exits->actRelatorioPdf);

    ASSERT_EQ(answerer.Seen().size(), 2u);
    for (const SeenBox &box : answerer.Seen()) {
        EXPECT_EQ(box.title, ApplicationTitle());
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"") +
                                        QDir::toNativeSeparators(answer) + u'"'))
            << box.text.toStdString();
    }
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("notes.txt")});
    EXPECT_EQ(Read(folder.filePath(QStringLiteral("notes.txt"))), QByteArray());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form.FDMemTable1->RecordCount(), 3);
}

TEST_F(FormExport, TheReportHoldsTitlePeriodEveryRowAndTheSums) {
    Fill();
    form.se1->SetValue(1);
    answer = folder.filePath(QStringLiteral("quebras.pdf"));
    ChooseFromMenu(form.Exits->actRelatorioPdf);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0], QStringLiteral("Relatório PDF"));
    EXPECT_TRUE(asked[0][1].endsWith(QStringLiteral("/quebras_2024-09-01_2024-09-30.pdf")));
    EXPECT_TRUE(Read(answer).startsWith("%PDF-"));

    const QStringList lines = PdfLines(answer);
    const QString joined = lines.join(u'\n');
    EXPECT_TRUE(HasLine(lines, QStringLiteral("Quebras de encerrante"))) << joined.toStdString();
    EXPECT_TRUE(HasLine(lines, QStringLiteral("Banco de dados: velq_posto em localhost:3306")));
    EXPECT_TRUE(HasLine(lines, QStringLiteral("Período: ") + Expected().period));
    EXPECT_TRUE(HasLine(lines, QStringLiteral("Bico: 1")));
    EXPECT_TRUE(HasLine(lines, QStringLiteral("Gerado em: ") + Expected().madeAt));
    EXPECT_TRUE(HasLine(lines, Plain(kTitles).replace(u'\t', u' ')));
    for (const QString &row : Expected().rows)
        EXPECT_TRUE(HasLine(lines, QString(row).replace(u'\t', u' ').simplified())) << row.toStdString();
    for (const QString &sum : Expected().sums) EXPECT_TRUE(HasLine(lines, sum)) << sum.toStdString();
    if (::testing::Test::HasFailure()) std::cerr << joined.toStdString() << '\n';
    EXPECT_EQ(
        form.StatusLine->Notice(),
        QStringLiteral("Relatório PDF gravado em %1 (1 página).").arg(QDir::toNativeSeparators(answer)));
}

// A report of some pages, its progress dialog shown at once and cancelled:
// no file is left, and a file that was there stays as it was.
TEST_F(FormExport, ACancelledReportLeavesNoFile) {
    AppendGaps(*form.FDMemTable1, SomeGaps(400));
    form.Exits->ReportProgressAfterMs = 0;
    for (const bool existing : {false, true}) {
        answer = folder.filePath(QStringLiteral("quebras.pdf"));
        if (existing) {
            QFile old(answer);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        ProgressWatcher watcher(true);
        ModalAnswerer answerer({QMessageBox::Ok});
        ChooseFromMenu(form.Exits->actRelatorioPdf);

        EXPECT_EQ(watcher.seen, (QStringList{QStringLiteral("Relatório PDF"), QStringLiteral("Cancelar")}));
        EXPECT_TRUE(answerer.Seen().empty()) << answerer.Seen()[0].text.toStdString();
        if (existing) {
            EXPECT_EQ(Entries(), QStringList{QStringLiteral("quebras.pdf")});
            EXPECT_EQ(Read(answer), QByteArray("old"));
        } else {
            EXPECT_TRUE(Entries().isEmpty()) << Entries().join(u' ').toStdString();
        }
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(form.StatusLine->Notice(),
                  QStringLiteral("Relatório PDF cancelado; nenhum arquivo gravado."));
    }
}

// A target that cannot be written is told at once: the error box comes
// before any page is made, so the progress dialog, set to show at once,
// never shows; nothing is left behind.
TEST_F(FormExport, AnUnwritableTargetFailsBeforeTheReportIsMade) {
    AppendGaps(*form.FDMemTable1, SomeGaps(400));
    form.Exits->ReportProgressAfterMs = 0;
    QFile plain(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pasta.pdf")));
    const QStringList before = Entries();

    // Under a file; a folder by that name.
    for (const QString &name : {QStringLiteral("notes.txt/quebras.pdf"), QStringLiteral("pasta.pdf")}) {
        answer = folder.filePath(name);
        ProgressWatcher watcher(false);
        ModalAnswerer answerer({QMessageBox::Ok});
        ChooseFromMenu(form.Exits->actRelatorioPdf);

        EXPECT_TRUE(watcher.seen.isEmpty()) << watcher.seen.join(u' ').toStdString();
        ASSERT_EQ(answerer.Seen().size(), 1u) << name.toStdString();
        EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(answerer.Seen()[0].text.startsWith(
            QStringLiteral("Não foi possível gravar o arquivo \"") + QDir::toNativeSeparators(answer) + u'"'))
            << answerer.Seen()[0].text.toStdString();
        EXPECT_EQ(Entries(), before);
        EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("pasta.pdf"))).isDir());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

#ifndef _WIN32  // the file-size limit (RLIMIT_FSIZE) is a POSIX mechanism
// A disk that fills up while the report is written (a file-size limit
// makes the writes fail after their first bytes): the usual error box, and
// the file that was there stays whole.
TEST_F(FormExport, AReportThatCannotBeWrittenWholeShowsTheErrorAndKeepsTheOldFile) {
    AppendGaps(*form.FDMemTable1, SomeGaps(400));
    answer = folder.filePath(QStringLiteral("quebras.pdf"));
    QFile old(answer);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ModalAnswerer answerer({QMessageBox::Ok});
    ChooseFromMenu(form.Exits->actRelatorioPdf);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_TRUE(answerer.Seen()[0].text.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"") +
                                                   QDir::toNativeSeparators(answer) + u'"'))
        << answerer.Seen()[0].text.toStdString();
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("quebras.pdf")});
    EXPECT_EQ(Read(answer), QByteArray("old"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
#endif

TEST_F(FormExport, AnEmptyListGivesATitleLineAndAReportThatSaysSo) {
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), (kCopyTitles + u'\n').toStdString());

    answer = folder.filePath(QStringLiteral("vazio.csv"));
    ChooseFromMenu(form.Exits->actExportarCsv);
    EXPECT_EQ(Read(answer), Expected().csv.left(Expected().csv.indexOf('\n') + 1));

    answer = folder.filePath(QStringLiteral("vazio.pdf"));
    ChooseFromMenu(form.Exits->actRelatorioPdf);
    const QStringList lines = PdfLines(answer);
    EXPECT_TRUE(HasLine(lines, QStringLiteral("Quebras de encerrante")));
    EXPECT_TRUE(HasLine(lines, QStringLiteral("Bico: todos os bicos")));
    EXPECT_TRUE(HasLine(lines, QStringLiteral("Nenhuma quebra na lista.")))
        << lines.join(u'\n').toStdString();
}

}  // namespace
