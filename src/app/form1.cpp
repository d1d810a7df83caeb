/*
 * Builds the main window in code and joins its parts: connection boxes, two dates and a nozzle
 * number above, the grid of gaps below. The constructor makes all controls, then runs FormCreate
 * and sets the first focus. The button, the double-click and the row commands run through Handle,
 * which shows any error in a box with a hint about the server in use. F5 commits typed dates and
 * then presses the button, so both ways in share one path. Once an analysis is held in analysed_,
 * the heading and the status line speak of it and no longer of what the boxes say.
 */
#include "app/form1.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <limits>

#include "app/connection_boxes.h"
#include "app/data_source.h"
#include "app/date_time_picker.h"
#include "app/db_grid_ex.h"
#include "app/error_display.h"
#include "app/gap_list_exits.h"
#include "app/group_box.h"
#include "app/help_window.h"
#include "app/list_line_text.h"
#include "app/list_status_line.h"
#include "app/spin_edit.h"
#include "app/window_font.h"
#include "audit/gap_sums.h"
#include "audit/gap_table.h"
#include "audit/server_error_hint.h"
#include "config-quebra-encerrante.h"

namespace {

constexpr int kClientWidth = 922;
constexpr int kClientHeight = 720;
constexpr int kGroupHeight = 95;

// Only the system menu and the close button: no minimize, no maximize.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QIcon ProgramIcon() {
    QIcon icon;
    // One icon holds several sizes, so that Qt can pick the nearest for the title bar or the task
    // switcher and need not scale a single picture.
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

// Places the label but does not size it: the caller calls adjustSize once the label has its final
// font.
QLabel *MakeLabel(const QString &name, const QString &text, QWidget *parent, int left, int top) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    return label;
}

QLineEdit *MakeEdit(const QString &name, const QString &text, QWidget *parent, const QRect &geometry) {
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setMaxLength(std::numeric_limits<int>::max());  // no limit; Qt's default cuts at 32767
    edit->setGeometry(geometry);
    return edit;
}

}  // namespace

// An empty clock falls back to the system's current date, so today_ can be called without a test.
TForm1::TForm1(Clock today, QWidget *parent)
    : QWidget(parent, kWindowFlags), today_(today ? std::move(today) : Clock(&QDate::currentDate)) {
    BuildLayout();
    // FormCreate runs when every control exists. An error in it is shown and the window still
    // opens; this is the plain HandleEvent, so no server hint is added.
    HandleEvent([this] { FormCreate(this); });
    edtLocalHostName->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1() = default;

void TForm1::BuildLayout() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Analisar quebra de Encerrante ABS"));
    setWindowIcon(ProgramIcon());
    setFixedSize(kClientWidth, kClientHeight);
    // Set before any child is made: children inherit the font, and labels sized by adjustSize
    // while the window is being built would otherwise be measured in another one.
    setFont(WindowFont());

    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    // The order matters. The period row is placed inside the group box made here, the tab order
    // and the spoken names need all the controls, and the names are read from the labels.
    BuildConnectionBox();
    BuildPeriodAndNozzle();
    BuildGrid();
    SetTabOrder();
    NameControlsForScreenReaders();
    BuildKeys();
}

template <typename Handler>
void TForm1::Handle(Handler &&handler) {
    // The hint's settings are read when the error happens, not when the handler starts, so they
    // include whatever the handler had applied to the connection by then.
    HandleEvent(std::forward<Handler>(handler),
                [this](const std::exception &error) { return ServerErrorHint(error, AppliedSettings()); });
}

// Reads the connection itself and not the boxes, whose text may have been edited since it was last
// applied. The password is not copied.
ConnectionSettings TForm1::AppliedSettings() const {
    ConnectionSettings settings;
    settings.hostName = ZConnection.HostName;
    settings.port = ZConnection.Port;
    settings.database = ZConnection.Database;
    settings.user = ZConnection.User;
    return settings;
}

void TForm1::BuildConnectionBox() {
    GroupBox1 = new TGroupBox(QStringLiteral("Servidor Local"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(0, 0, kClientWidth, kGroupHeight);

    Label8 = MakeLabel(QStringLiteral("Label8"), QStringLiteral("Host Name"), GroupBox1, 5, 14);
    Label7 = MakeLabel(QStringLiteral("Label7"), QStringLiteral("Data Base"), GroupBox1, 317, 14);
    Label10 = MakeLabel(QStringLiteral("Label10"), QStringLiteral("Port"), GroupBox1, 473, 14);
    Label11 = MakeLabel(QStringLiteral("Label11"), QStringLiteral("User"), GroupBox1, 629, 14);
    Label9 = MakeLabel(QStringLiteral("Label9"), QStringLiteral("Password"), GroupBox1, 785, 14);
    // The font comes first, since adjustSize measures the text in the font the label has at that
    // moment.
    for (QLabel *label : {Label8, Label7, Label10, Label11, Label9}) {
        label->setFont(ConnectionLabelFont());
        label->adjustSize();
    }

    // The connection's defaults, but for the database: the demo station's.
    const ConnectionSettings defaults;
    // The boxes stand 6 pixels apart in one row: 5 + 306 + 6 = 317, then 317 + 150 + 6 = 473, 629
    // and 785. The last is 134 wide and ends at 919, just inside the window's 922. A wider box
    // means moving all those to its right, and their labels.
    edtLocalHostName =
        MakeEdit(QStringLiteral("edtLocalHostName"), defaults.hostName, GroupBox1, QRect(5, 29, 306, 24));
    edtLocalDataBase = MakeEdit(QStringLiteral("edtLocalDataBase"), QStringLiteral(QE_DEFAULT_DATABASE),
                                GroupBox1, QRect(317, 29, 150, 24));
    // The port is kept as text here and turned back into a number by PortFromBox.
    edtLocalPort = MakeEdit(QStringLiteral("edtLocalPort"), QString::number(defaults.port), GroupBox1,
                            QRect(473, 29, 150, 24));
    edtLocalUser =
        MakeEdit(QStringLiteral("edtLocalUser"), defaults.user, GroupBox1, QRect(629, 29, 150, 24));
    EdtLocalPassword =
        MakeEdit(QStringLiteral("EdtLocalPassword"), defaults.password, GroupBox1, QRect(785, 29, 134, 24));
    EdtLocalPassword->setEchoMode(QLineEdit::Password);
}

void TForm1::BuildPeriodAndNozzle() {
    lbl1 = MakeLabel(QStringLiteral("lbl1"), QStringLiteral("Data"), GroupBox1, 165, 54);
    lbl1->adjustSize();

    // The dates and the nozzle are children of the group box, so their positions count from its
    // corner and not from the window's.
    dtp1 = new TDateTimePicker(GroupBox1);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp1->setGeometry(165, 68, 106, 24);

    dtp2 = new TDateTimePicker(GroupBox1);
    dtp2->setObjectName(QStringLiteral("dtp2"));
    dtp2->setGeometry(277, 68, 106, 24);

    lbl2 = MakeLabel(QStringLiteral("lbl2"), QStringLiteral("Bico"), GroupBox1, 389, 54);
    lbl2->adjustSize();

    se1 = new TSpinEdit(GroupBox1);
    se1->setObjectName(QStringLiteral("se1"));
    se1->setGeometry(389, 68, 63, 26);

    btn1 = new QPushButton(QStringLiteral("Analisar Quebrar"), GroupBox1);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setGeometry(455, 63, 191, 30);
    // Enter presses the button while it has the focus; it is still not the
    // window's default button (outside a dialog there is none).
    btn1->setAutoDefault(true);
    // F5 also arrives here through click(), so this one connection covers mouse, Enter and F5.
    connect(btn1, &QPushButton::clicked, this, [this] { Handle([this] { btn1Click(btn1); }); });

    // In the group box's free space right of the button.
    StatusLine = new ListStatusLine(GroupBox1);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    // Takes what is left of the box: 922 - 652 - 5 = 265 pixels wide and 95 - 53 - 1 = 41 high. It
    // starts 6 pixels after the button, which ends at 455 + 191 = 646.
    StatusLine->setGeometry(652, 53, kClientWidth - 652 - 5, kGroupHeight - 53 - 1);
}

void TForm1::BuildGrid() {
    FDMemTable1 = new TGapTable(this);
    FDMemTable1->setObjectName(QStringLiteral("FDMemTable1"));

    ds1 = new TDataSource(this);
    ds1->setObjectName(QStringLiteral("ds1"));
    // The table must be in the data source before the grid gets that source: SetDataSource
    // connects to the table's current-row signal only if it finds a table at that moment.
    ds1->SetDataSet(FDMemTable1);

    DBGridEx1 = new TDBGridEx(this);
    DBGridEx1->setObjectName(QStringLiteral("DBGridEx1"));
    // Fills the window below the group box, 720 - 95 = 625 pixels high.
    DBGridEx1->setGeometry(0, kGroupHeight, kClientWidth, kClientHeight - kGroupHeight);
    DBGridEx1->SetDataSource(ds1);
    connect(DBGridEx1, &TDBGridEx::DblClick, this,
            [this] { Handle([this] { DBGridEx1DblClick(DBGridEx1); }); });
    // The heading is passed as a function, so it is worked out when it is asked for and matches
    // the analysis held at that time.
    Exits = new GapListExits(
        DBGridEx1, FDMemTable1, [this] { return ListHeading(); }, this);
    // The double-click's command from the menu, so that the keyboard reaches it too.
    Exits->AddRowCommand(QStringLiteral("actGerarAbs"), QStringLiteral("Gerar ABS\u2026"),
                         [this] { Handle([this] { DBGridEx1DblClick(DBGridEx1); }); });
    // The selection's lost fuelings, planned, confirmed once and written one by one.
    actGravarSelecionadas = Exits->AddRowCommand(QStringLiteral("actGravarSelecionadas"),
                                                 QStringLiteral("Gravar ABS das selecionadas\u2026"),
                                                 [this] { Handle([this] { WriteSelectedGaps(); }); });
    // The sales around the current gap, without writing.
    actMostrarVendas = Exits->AddRowCommand(QStringLiteral("actMostrarVendas"),
                                            QStringLiteral("Mostrar vendas ao redor\u2026"),
                                            [this] { Handle([this] { ShowSalesAround(); }); });
    // What an exit did is told in the list's line.
    Exits->Tell = [this](const QString &text) { StatusLine->ShowNotice(text); };
    // Rows taken off the list with Ctrl+Delete change what it adds up to.
    connect(FDMemTable1, &QAbstractItemModel::rowsRemoved, this, [this] {
        // Removals while no list is shown are not counted. The signal comes after the rows have
        // left the table, so the sums taken next are already without them. The count grows by one
        // for each signal, which suits Ctrl+Delete, where one row goes at a time.
        if (!listShown_) return;
        ++rowsTakenOff_;
        ShowWhatTheListIs();
    });
}

void TForm1::SetTabOrder() {
    // The second date comes after the button, although it stands beside the first: Tab goes from
    // the first date to the nozzle, the button, the second date and then the grid.
    const QList<QWidget *> order{edtLocalHostName,
                                 edtLocalDataBase,
                                 edtLocalPort,
                                 edtLocalUser,
                                 EdtLocalPassword,
                                 dtp1,
                                 se1,
                                 btn1,
                                 dtp2,
                                 DBGridEx1};
    // Each call puts one control right after the one before it, so the pairs must be linked from
    // front to back; ten controls make nine pairs.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::NameControlsForScreenReaders() {
    // Each box by its label; the second date has none of its own.
    const QList<std::pair<QWidget *, QString>> names{
        {edtLocalHostName, Label8->text()},
        {edtLocalDataBase, Label7->text()},
        {edtLocalPort, Label10->text()},
        {edtLocalUser, Label11->text()},
        {EdtLocalPassword, Label9->text()},
        {dtp1, lbl1->text()},
        {dtp2, QStringLiteral("Data final")},
        {se1, lbl2->text()},
        {DBGridEx1, QStringLiteral("Quebras de encerrante")},
    };
    // The names come from the labels' own text, so a changed label changes the spoken name with
    // it. The button is not in the list because Qt already reads out its caption.
    for (const auto &[control, name] : names) control->setAccessibleName(name);
}

void TForm1::BuildKeys() {
    // F5 analyses as the button does, with a date typed so far taken first.
    auto *analyse = new QShortcut(QKeySequence(Qt::Key_F5), this);
    analyse->setObjectName(QStringLiteral("F5"));
    // A shortcut does not move the focus, so a date still being typed would not yet be in the
    // picker's value; the two commits do what leaving the picker would. click() does nothing while
    // the button is disabled, and so neither does F5.
    connect(analyse, &QShortcut::activated, this, [this] {
        dtp1->CommitTypedText();
        dtp2->CommitTypedText();
        btn1->click();
    });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setObjectName(QStringLiteral("F1"));
    connect(help, &QShortcut::activated, this, [this] { Handle([this] { ShowOperatorGuide(this); }); });
}

void TForm1::ShowWhatTheListIs() {
    // analysed_ is read below and must hold a value, so both conditions are needed.
    if (!listShown_ || !analysed_) return;
    // The sums are taken afresh from the table at each call, so rows taken off are left out
    // without any running total to keep right.
    StatusLine->ShowListLine(ListLineText(*analysed_, SumGaps(*FDMemTable1).overall, rowsTakenOff_,
                                          QLocale::system(), emptyReason_));
}

AuditPeriod TForm1::PeriodFromBoxes() const {
    return AuditPeriod(dtp1->DateTime(), dtp2->DateTime(), se1->Value());
}

GapReportHeading TForm1::HeadingFromBoxes() const {
    GapReportHeading heading;
    heading.database = edtLocalDataBase->text();
    heading.host = edtLocalHostName->text();
    heading.port = PortFromBox();
    heading.period = PeriodFromBoxes();
    return heading;
}

int TForm1::PortFromBox() const {
    // A port that cannot be read names no server: nothing connects with it.
    try {
        // ReadPortBox reports unreadable text by throwing. The error ends here, so a heading can
        // still be made while the port box holds nonsense.
        return ReadPortBox(edtLocalPort->text());
    } catch (const std::exception &) {
        return 0;
    }
}

GapReportHeading TForm1::ListHeading() const {
    // After an analysis for nozzle 3, setting the box to 5 leaves the heading at 3, because the
    // rows in the grid still belong to that analysis. The boxes count only while there is none.
    return analysed_ ? *analysed_ : HeadingFromBoxes();
}
