#pragma once

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/chain_index_notice.h"
#include "audit/empty_list_reason.h"
#include "audit_write/lost_fueling.h"
#include "db/connection.h"
#include "db/connection_settings.h"
#include "db/date_time.h"
#include "db/query.h"
#include "exports/gap_report.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class GapListExits;
class ListStatusLine;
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
    // How long an analysis waits for the server before its progress dialog
    // (with "Cancelar") shows, in milliseconds.
    int AnalysisProgressAfterMs = 500;

    // Handlers. Each lets its errors propagate; the window's event routing
    // hands them to the default error display.
    void FormCreate(QObject *Sender);
    void btn1Click(QObject *Sender);
    // After a write (or a refusal), the list read again from where it came:
    // the connection's settings and the period it was read with.
    void ListTheWrittenListAgain();
    QString dataMySQL(TDateTime Date, TDateTime Time);
    void DBGridEx1DblClick(QObject *Sender);

    // The gap list's ways out (clipboard, CSV, PDF) and the grid's menu.
    GapListExits *Exits = nullptr;
    // Beside the button: what the list on screen is, and what was just written.
    ListStatusLine *StatusLine = nullptr;

    // Database, host, period and nozzle of the list shown: those of the
    // last analysis, or the window's own before the first one.
    GapReportHeading ListHeading() const;

    // The selected rows' lost fuelings written with one confirmation: the
    // grid menu's "Gravar ABS das selecionadas…" (form1_batch_write.cpp).
    QAction *actGravarSelecionadas = nullptr;
    void WriteSelectedGaps();
    // How long that run goes before its progress (with "Cancelar") shows, in
    // milliseconds.
    int BatchWriteProgressAfterMs = 500;

    // The grid menu's "Mostrar vendas ao redor…": the current gap's nozzle's
    // sales around it, read only, in a window of their own
    // (form1_sales_around.cpp).
    QAction *actMostrarVendas = nullptr;
    void ShowSalesAround();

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
    void NameControlsForScreenReaders();
    void BuildKeys();
    // Runs a handler; its error reaches the error display with a sentence
    // for the common causes of a failed connection.
    template <typename Handler>
    void Handle(Handler &&handler);
    // The Analyze command's work: with nothing, the list the boxes ask for;
    // with a list's heading, that list read again with the connection's
    // settings and its period.
    void ListGaps(const std::optional<GapReportHeading> &again);
    // What the list on screen is, in the line and in the empty grid.
    void ShowWhatTheListIs();
    // Where the connection was pointed last: the settings a write goes to.
    ConnectionSettings AppliedSettings() const;
    // The window's own database, host, period and nozzle, as a report heading.
    // The period as the Data Inicial, Data Final and Bico boxes hold it.
    AuditPeriod PeriodFromBoxes() const;
    GapReportHeading HeadingFromBoxes() const;
    int PortFromBox() const;  // the default port for a box that cannot be read

    TAbastecimento Abastecimento;
    std::unique_ptr<TZQuery> zqId;
    std::unique_ptr<TZQuery> zqVendas;
    std::unique_ptr<TZQuery> zqItens;

    Clock today_;
    std::optional<GapReportHeading> analysed_;              // what the last analysis was asked for
    bool listShown_ = false;                                // the table holds what analysed_ found
    ChainIndexNotice chainIndexNotice_;                     // told in the list's line, once per station
    int rowsTakenOff_ = 0;                                  // rows of it removed with Ctrl+Delete
    EmptyListReason emptyReason_ = EmptyListReason::NoGap;  // why it found no gap, when it found none
};
