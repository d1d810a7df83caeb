// Renders the main window with a sample gap list to a PNG file, and the
// report of the same list to a PDF file, for the README. Run it under the
// regional settings the pictures should show.
#include <QApplication>
#include <QDateTime>
#include <QPixmap>
#include <cstdio>

#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "app/list_line_text.h"
#include "app/list_status_line.h"
#include "audit/analysis.h"
#include "audit/gap_sums.h"
#include "audit/gap_table.h"
#include "gap_rows.h"

namespace {

QString Period(const QDateTime &before, const QDateTime &after) {
    return DateTimeText(EncodeDateTime(before)) + QStringLiteral(" - ") + DateTimeText(EncodeDateTime(after));
}

QDateTime At(int day, int hour, int minute, int second) {
    return QDateTime(QDate(2024, 9, day), QTime(hour, minute, second));
}

std::vector<GapRow> SampleGaps() {
    return {
        {1, Period(At(3, 7, 12, 5), At(3, 7, 40, 51)), 152310.42, 152331.87, 100231, 100236, 5.799},
        {1, Period(At(11, 18, 2, 33), At(11, 18, 25, 9)), 154877.10, 154912.34, 100874, 100879, 5.799},
        {2, Period(At(5, 0, 0, 0), At(5, 6, 15, 44)), 98044.75, 98060.00, 100402, 100411, 6.190},
        {3, Period(At(8, 13, 47, 20), At(8, 14, 3, 2)), 210533.01, 210540.38, 100655, 100659, 5.799},
        {4, Period(At(14, 21, 30, 0), At(14, 21, 58, 17)), 87112.60, 87150.00, 101033, 101038, 6.190},
        {6, Period(At(19, 9, 5, 41), At(19, 9, 31, 8)), 1234567.89, 1234580.23, 101402, 101407, 4.389},
        // A board swap: listed apart, never written.
        {7, Period(At(21, 8, 0, 0), At(21, 8, 3, 0)), 316416.08, 319416.08, 101590, 101591, 6.190,
         QStringLiteral("3.000,00 L em 3 minutos: mais do que um bico entrega (até 130 L por minuto).")},
    };
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [REPORT.pdf]\n", argv[0]);
        return 2;
    }
    TForm1 form([] { return QDate(2024, 9, 20); });
    AppendGaps(*form.FDMemTable1, SampleGaps());
    // The line beside the button, as an analysis of the demo station leaves it.
    GapReportHeading list;
    list.database = QStringLiteral("velq_posto");
    list.host = QStringLiteral("localhost");
    list.period = AuditPeriod::OfDays(QDate(2024, 9, 1), QDate(2024, 9, 30));
    form.StatusLine->ShowListLine(
        ListLineText(list, SumGaps(*form.FDMemTable1).overall, 0, QLocale::system()));
    form.show();
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3) {
        // Through the window's own command, the file dialog answered.
        form.Exits->AskSavePath = [&](const QString &, const QString &, const QString &) {
            return QString::fromLocal8Bit(argv[2]);
        };
        form.Exits->Now = [] { return QDateTime(QDate(2024, 9, 20), QTime(14, 3, 12)); };
        try {
            form.Exits->ExportGapsPdf();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "cannot write %s: %s\n", argv[2], error.what());
            return 1;
        }
    }
    return 0;
}
