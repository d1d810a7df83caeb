#pragma once

#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/gap_report.h"
#include "audit/lost_fueling.h"
#include "db/connection.h"
#include "db/date_time.h"
#include "db/query.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class WholeSaveFile;
class TDataSource;
class TDateTimePicker;
class TDBGridEx;
class TGapTable;
class TSpinEdit;

// The main window: the connection settings, the period and the nozzle, the
// Analyze button and the grid of gaps. It owns the connection, the gap
// table, the lost-fueling record and its three statements.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Today's date for the default period; the system clock unless given.
    using Clock = std::function<QDate()>;

    explicit TForm1(Clock today = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QLineEdit *edtLocalDataBase = nullptr;
    QLineEdit *edtLocalHostName = nullptr;
    QLineEdit *EdtLocalPassword = nullptr;
    QLineEdit *edtLocalPort = nullptr;
    QLineEdit *edtLocalUser = nullptr;
    TZConnection ZConnection;
    TDBGridEx *DBGridEx1 = nullptr;
    QPushButton *btn1 = nullptr;
    TDataSource *ds1 = nullptr;
    TGapTable *FDMemTable1 = nullptr;
    TDateTimePicker *dtp1 = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lbl2 = nullptr;
    TSpinEdit *se1 = nullptr;
    TDateTimePicker *dtp2 = nullptr;

    // Handlers. Each lets its errors propagate; the window's event routing
    // hands them to the default error display.
    void FormCreate(QObject *Sender);
    void btn1Click(QObject *Sender);
    QString dataMySQL(TDateTime Date, TDateTime Time);
    void DBGridEx1DblClick(QObject *Sender);

    // The ways out of the gap list: the grid's context menu (right button)
    // and Ctrl+C. They add no control to the window.
    QMenu *GapListMenu = nullptr;
    QAction *actCopiar = nullptr;
    QAction *actExportarCsv = nullptr;
    QAction *actRelatorioPdf = nullptr;

    // Asks where to save a file, given a caption, the suggested path and a
    // file filter; an empty answer cancels. A file dialog unless replaced.
    using SavePathAsker = std::function<QString(const QString &, const QString &, const QString &)>;
    SavePathAsker AskSavePath;
    // The moment a report is made; the system clock unless replaced.
    std::function<QDateTime()> Now;
    // How long a report runs before its progress dialog (with "Cancelar")
    // shows, in milliseconds.
    int ReportProgressAfterMs = 500;

    // The selected rows (or the current one) to the clipboard as text.
    void CopyGapRows();
    // Every row to a CSV file, or to a PDF report, at a path AskSavePath gives.
    // The target is checked for writing first; a cancelled report leaves no
    // file.
    void ExportGapsCsv();
    void ExportGapsPdf();
    // Database, host, period and nozzle of the list shown: those of the
    // last analysis, or the window's own before the first one.
    GapReportHeading ReportHeading() const;

    // The selected rows' lost fuelings written with one confirmation: the
    // grid menu's "Gravar ABS das selecionadas…" (form1_batch_write.cpp).
    QAction *actGravarSelecionadas = nullptr;
    void WriteSelectedGaps();
    // How long that run goes before its progress (with "Cancelar") shows, in
    // milliseconds.
    int BatchWriteProgressAfterMs = 500;

    // The lost-fueling statements, null until FormCreate has built them.
    TZQuery *zqIdStatement() const { return zqId.get(); }
    TZQuery *zqVendasStatement() const { return zqVendas.get(); }
    TZQuery *zqItensStatement() const { return zqItens.get(); }

private:
    void BuildLayout();
    void BuildConnectionBox();
    void BuildPeriodAndNozzle();
    void BuildGrid();
    void SetTabOrder();
    void BuildGapListMenu();
    void BuildBatchWriteEntry();
    QString SuggestedExportPath(const QString &extension) const;
    // The window's own database, host, period and nozzle, as a report heading.
    GapReportHeading HeadingFromBoxes() const;
    // Asks for a path, opens it for writing and lets `write` fill it; the
    // file is kept only when `write` returns true. Nothing on Cancel.
    void ExportGaps(const QString &caption, const QString &extension, const QString &filter,
                    const std::function<bool(WholeSaveFile &)> &write);

    TAbastecimento Abastecimento;
    std::unique_ptr<TZQuery> zqId;
    std::unique_ptr<TZQuery> zqVendas;
    std::unique_ptr<TZQuery> zqItens;

    Clock today_;
    std::optional<GapReportHeading> analysed_;  // what the last analysis was asked for
};
