// Makes the CSV file or the PDF report of a list of GAPS gaps through the
// window's own commands (the file dialog answered with OUTPUT) and prints
// how long the command took and how far the process's resident memory rose
// above where it stood when the command began. Run under pt_BR on the
// offscreen platform.
//
//   report_bench csv|pdf GAPS OUTPUT
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "audit/date_time_text.h"
#include "db/date_time.h"
#include "gap_rows.h"

namespace {

// 16 nozzles, a gap every few hours, one in a hundred a board swap.
std::vector<GapRow> Gaps(int count) {
    std::vector<GapRow> rows;
    const DateTimeTextFormat text;
    const QDateTime start(QDate(2024, 9, 1), QTime(6, 0));
    for (int i = 0; i < count; ++i) {
        const int bico = i % 16 + 1;
        const QDateTime from = start.addSecs(static_cast<qint64>(i) * 517);
        const QDateTime to = from.addSecs(60 + i % 1800);
        const double inicial = 100000.0 + 37.21 * i + 0.01 * (i % 7);
        const bool swap = i % 100 == 99;
        const double litres = swap ? 3000.0 : 0.06 + (i % 400) * 0.37;
        rows.push_back(
            {bico, text.Text(EncodeDateTime(from)) + QStringLiteral(" - ") + text.Text(EncodeDateTime(to)),
             inicial, inicial + litres, 1000000 + 2 * i, 1000001 + 2 * i, 5.0 + (bico % 4) * 0.4,
             swap ? QStringLiteral(
                        "3.000,00 L em %1 minutos: mais do que um bico entrega (troca de placa, virada "
                        "do encerrante ou leitura errada)")
                        .arg(1 + (i % 1800) / 60)
                  : QString()});
    }
    return rows;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char *name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').front().toLong();
    return -1;
}

// Starts the peak of resident memory afresh at the current amount.
void ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString kind = argc == 4 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int count = argc == 4 ? std::atoi(argv[2]) : 0;
    if ((kind != QLatin1String("csv") && kind != QLatin1String("pdf")) || count < 0) {
        std::fprintf(stderr, "usage: %s csv|pdf GAPS OUTPUT\n", argv[0]);
        return 2;
    }
    TForm1 form([] { return QDate(2024, 9, 20); });
    AppendGaps(*form.FDMemTable1, Gaps(count));
    form.Exits->AskSavePath = [&](const QString &, const QString &, const QString &) {
        return QString::fromLocal8Bit(argv[3]);
    };
    ResetPeak();
    const long startKiB = StatusKiB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    try {
        if (kind == QLatin1String("csv"))
            form.Exits->ExportGapsCsv();
        else
            form.Exits->ExportGapsPdf();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[3], error.what());
        return 1;
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("%s of %d gaps: %.3f s, memory +%.1f MiB\n", argv[1], count, seconds,
                static_cast<double>(StatusKiB("VmHWM") - startKiB) / 1024.0);
    return 0;
}
