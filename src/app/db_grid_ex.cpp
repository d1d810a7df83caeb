/*
 * Shows the rows of a TGapTable and keeps two positions in step: the view's current cell and the
 * table's current row. FollowDataSet carries the table's row into the view, and
 * MakeCurrentRowActive carries the user's move back to the table; both do nothing while the
 * table's controls are disabled. Key and mouse handlers let the view move first, or move it
 * themselves through MoveToCell, and then call MakeCurrentRowActive. SetDataSource ties the grid
 * to a table, hides the columns without a layout entry and takes over the row the table is on.
 * Double-clicks from the cells, both headers and the corner meet in eventFilter, which turns them
 * into one signal.
 */
#include "app/db_grid_ex.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/data_source.h"
#include "app/error_display.h"
#include "app/grid_indicator.h"
#include "app/message_box.h"
#include "audit/gap_table.h"
#include "exports/grid_columns.h"

TDBGridEx::TDBGridEx(QWidget *parent) : QTableView(parent), indicator_(new GridIndicator(this)) {
    setVerticalHeader(indicator_);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);  // a plain click or key still selects the one current cell
    setSelectionBehavior(SelectItems);
    setSortingEnabled(false);
    setShowGrid(true);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::StrongFocus);

    const int rowHeight = fontMetrics().height() + 4;
    indicator_->setMinimumSectionSize(1);
    indicator_->setDefaultSectionSize(rowHeight);

    QHeaderView *titles = horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setHighlightSections(false);
    titles->setSectionsClickable(true);  // hover and pressed look; a click sorts nothing
    titles->setSectionsMovable(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    // Lets a column be dragged down to one pixel; the style's own minimum would otherwise stop it
    // sooner.
    titles->setMinimumSectionSize(1);
    // A click on a title must not select its column (and so move the
    // current row), and a double-click on a title border must not size the
    // column to its contents: titles only look pressed here.
    disconnect(titles, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    // This slot is a private one of Qt's view, so it can be named only in the string form. Such
    // names are looked up at run time: a wrong one still compiles and leaves the connection in
    // place.
    disconnect(titles, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    disconnect(titles, SIGNAL(sectionHandleDoubleClicked(int)), this, SLOT(resizeColumnToContents(int)));

    // The current cell shows in the highlight colours only while the grid has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);

    viewport()->installEventFilter(this);
    titles->viewport()->installEventFilter(this);
    indicator_->viewport()->installEventFilter(this);
    // Takes the first button among the grid's children, which is the view's corner button. The
    // result may be null, so the filter is installed only when one was found.
    cornerWidget_ = findChild<QAbstractButton *>();
    if (cornerWidget_) cornerWidget_->installEventFilter(this);

    // A click on a row's indicator makes that row current (the view itself
    // selects no rows while it selects single cells).
    connect(indicator_, &QHeaderView::sectionPressed, this, &TDBGridEx::MoveToRowOfIndicator);
    // sectionEntered comes while the pointer is dragged over the indicator with the button down,
    // so the current row follows the drag row by row.
    connect(indicator_, &QHeaderView::sectionEntered, this, &TDBGridEx::MoveToRowOfIndicator);
}

// A null source detaches the grid: the model goes, the layout step returns at once and nothing is
// connected.
void TDBGridEx::SetDataSource(TDataSource *dataSource) {
    dataSource_ = dataSource;
    setModel(dataSource);
    ApplyColumnLayout();
    if (!dataSource) return;

    // These connections come after setModel on purpose. Qt calls slots in the order they were
    // connected, so the view has finished its own handling of a reset, which drops the current
    // cell, before FollowDataSet sets it again.
    connect(dataSource, &QAbstractItemModel::modelReset, this, &TDBGridEx::FollowDataSet);
    connect(dataSource, &QAbstractItemModel::rowsRemoved, this, &TDBGridEx::FollowDataSet);
    connect(dataSource, &QAbstractItemModel::rowsInserted, this, &TDBGridEx::FollowDataSet);
    if (TGapTable *table = DataSet())
        connect(table, &TGapTable::currentRowChanged, this, &TDBGridEx::FollowDataSet);
    // setModel gives the view a new selection model, so this connection can be made only after it.
    // It moves the arrow at once with the current cell, before the table has been told of the
    // move.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        indicator_->SetMarkedRow(current.isValid() ? current.row() : -1);
    });
    FollowDataSet();
}

TGapTable *TDBGridEx::DataSet() const {
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

void TDBGridEx::ApplyColumnLayout() {
    if (!model()) return;
    // Walks the model's fields by logical index, so the result does not depend on where the user
    // has dragged the titles.
    for (int field = 0; field < model()->columnCount(); ++field) {
        const GridColumn *column = GapGridColumnFor(field);
        setColumnHidden(field, column == nullptr);
        if (column) setColumnWidth(field, column->width);
    }
}

// Titles can be dragged, so the order on screen may differ from the model's. Tab and the choice of
// a first column go by what the user sees; the numbers returned are still logical columns, as the
// model expects.
QList<int> TDBGridEx::VisibleColumnsInVisualOrder() const {
    QList<int> columns;
    const QHeaderView *titles = horizontalHeader();
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int logical = titles->logicalIndex(visual);
        if (!titles->isSectionHidden(logical)) columns.append(logical);
    }
    return columns;
}

void TDBGridEx::FollowDataSet() {
    TGapTable *table = DataSet();
    if (!table || table->ControlsDisabled() || !model()) return;
    const int row = table->RecNo();
    // A row number outside the model, as with an empty table, leaves the grid with no current
    // cell, no selection and no arrow.
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clear();
        indicator_->SetMarkedRow(-1);
        return;
    }
    // Setting the current cell with ClearAndSelect would shrink a selection of several cells to
    // one, so it is skipped when the cell is already current. Say Shift+Down extends a selection
    // from row 2 to row 3: MakeCurrentRowActive sets the table to 3, and a signal coming back from
    // the table finds row 3 current and leaves both rows selected.
    const QModelIndex target = model()->index(row, CurrentOrFirstColumn());
    if (target != currentIndex())
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    indicator_->SetMarkedRow(row);
}

void TDBGridEx::MakeCurrentRowActive() {
    TGapTable *table = DataSet();
    const QModelIndex current = currentIndex();
    // The last test ends the round trip between view and table: a row the table already has is not
    // set again. It also spares moves within one row, from column to column, a call to the table.
    if (!table || table->ControlsDisabled() || !current.isValid() || current.row() == table->RecNo()) return;
    HandleEvent([&] { table->SetRecNo(current.row()); });
}

// Keeps the user's column when only the row changes. If that column is hidden or there is no
// current cell, the leftmost visible column is taken, and 0 when all are hidden.
int TDBGridEx::CurrentOrFirstColumn() const {
    const int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column >= 0 && !isColumnHidden(column)) return column;
    const QList<int> visible = VisibleColumnsInVisualOrder();
    return visible.isEmpty() ? 0 : visible.first();
}

void TDBGridEx::MoveToRowOfIndicator(int row) {
    if (!model() || row < 0 || row >= model()->rowCount()) return;
    MoveToCell(row, CurrentOrFirstColumn());
    MakeCurrentRowActive();
}

// The caller must make sure there is a model. An index outside it comes back invalid and the
// current cell stays where it was.
void TDBGridEx::MoveToCell(int row, int logicalColumn) {
    const QModelIndex target = model()->index(row, logicalColumn);
    if (target.isValid()) selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

// Steps through the visible columns as they stand on screen. With logical columns 2, 0, 1 from
// left to right and the current cell in column 1 of row 4, a forward step takes the position from
// 2 to 3, past the end, so it goes to position 0 of row 5, which is column 2. At the very first or
// last cell it returns false and nothing moves.
bool TDBGridEx::MoveByTab(bool forward) {
    const QList<int> columns = VisibleColumnsInVisualOrder();
    const QModelIndex current = currentIndex();
    if (!model() || columns.isEmpty() || !current.isValid()) return false;
    const int rows = model()->rowCount();
    int at = columns.indexOf(current.column());
    int row = current.row();
    if (forward) {
        if (++at >= columns.size()) {
            if (row + 1 >= rows) return false;
            at = 0;
            ++row;
        }
    } else {
        if (--at < 0) {
            if (row == 0) return false;
            at = columns.size() - 1;
            --row;
        }
    }
    MoveToCell(row, columns.at(at));
    return true;
}

void TDBGridEx::ConfirmDelete() {
    TGapTable *table = DataSet();
    if (!table || table->IsEmpty()) return;
    // The question and the deletion share one handler, so an error from either ends in the error
    // box. Delete is called once and names no row: the table's current row goes, however many rows
    // are selected.
    HandleEvent([&] {
        if (ApplicationMessageBox(QStringLiteral("Delete record?"), QStringLiteral("Confirm"),
                                  QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok, DeleteRecordDetails()) == QMessageBox::Ok)
            table->Delete();
    });
}

QString TDBGridEx::DeleteRecordDetails() {
    return QStringLiteral("A linha sai só desta lista: nada é apagado do banco de dados.");
}

void TDBGridEx::RequestMenuAtCurrentCell() {
    // The grid's menu from the keyboard opens over the current cell, or at
    // the top of an empty list.
    const QRect cell = currentIndex().isValid() ? visualRect(currentIndex()) : QRect();
    // The point is in the viewport's coordinates. A current cell scrolled out of sight is passed
    // over too, so that the menu does not open outside the grid.
    const QPoint at = cell.isValid() && viewport()->rect().intersects(cell)
                          ? cell.center()
                          : QPoint(fontMetrics().height(), fontMetrics().height());
    emit customContextMenuRequested(at);
}

QList<int> TDBGridEx::SelectedRows() const {
    QList<int> rows;
    if (selectionModel())
        for (const QModelIndex &index : selectionModel()->selectedIndexes()) rows << index.row();
    // A row appears once for each of its selected cells, and std::unique drops only neighbours, so
    // the sort must come first: 3, 1, 3 becomes 1, 3, 3 and then 1, 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() && currentIndex().isValid()) rows << currentIndex().row();
    return rows;
}

void TDBGridEx::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        // The view's own copy would take the current cell alone.
        event->accept();
        emit CopyRequested();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Delete:
            if (ctrl) {
                event->accept();
                ConfirmDelete();
                return;
            }
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (ctrl) {
                // Ctrl+Tab and Ctrl+Shift+Tab are the way out of the grid.
                event->accept();
                // The call names QWidget to pass over the item view's own version, which, with Tab
                // navigation on, sends a plain Tab back to keyPressEvent and would move one cell
                // instead of leaving the grid.
                QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                            !(event->modifiers() & Qt::ShiftModifier));
                return;
            }
            // Tab stays in the grid: next or previous column, wrapping rows.
            event->accept();
            // Shift+Tab can arrive as Backtab or as Tab with Shift, and both go back. The result
            // is ignored: at the first or last cell the key is still used up, so the focus stays.
            MoveByTab(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
            MakeCurrentRowActive();
            return;
        case Qt::Key_Menu:
        case Qt::Key_F10:
            // F10 counts only with Shift and no other modifier; the Menu key counts with any.
            if (event->key() == Qt::Key_Menu || event->modifiers() == Qt::ShiftModifier) {
                event->accept();
                RequestMenuAtCurrentCell();
                return;
            }
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            // With no rows or no current cell the key goes on to the view. With Shift held as
            // well, the move still selects one cell and extends nothing.
            if (ctrl && model() && model()->rowCount() > 0 && currentIndex().isValid()) {
                // First or last row, same column.
                event->accept();
                MoveToCell(event->key() == Qt::Key_Home ? 0 : model()->rowCount() - 1,
                           currentIndex().column());
                MakeCurrentRowActive();
                return;
            }
            break;
        default:
            break;
    }
    // Keys not handled above, arrows and Page Up among them, move the current cell in the base
    // class, so the table can be told only afterwards.
    QTableView::keyPressEvent(event);
    MakeCurrentRowActive();
}

void TDBGridEx::mousePressEvent(QMouseEvent *event) {
    QTableView::mousePressEvent(event);
    MakeCurrentRowActive();
}

void TDBGridEx::mouseMoveEvent(QMouseEvent *event) {
    QTableView::mouseMoveEvent(event);
    // Dragging with a button down extends the selection and moves the current cell; plain hovering
    // must not touch the table.
    if (event->buttons() != Qt::NoButton) MakeCurrentRowActive();
}

void TDBGridEx::SetEmptyListText(const QString &text) {
    emptyListText_ = text;
    viewport()->update();
}

QString TDBGridEx::ShownEmptyListText() const {
    return model() && model()->rowCount() == 0 ? emptyListText_ : QString();
}

void TDBGridEx::paintEvent(QPaintEvent *event) {
    // The view paints first, so that its background does not cover the text.
    QTableView::paintEvent(event);
    const QString text = ShownEmptyListText();
    if (text.isEmpty()) return;
    // Under the title row, where the first row would stand.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const int margin = fontMetrics().height() / 2;
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void TDBGridEx::changeEvent(QEvent *event) {
    // The texts follow the regional settings again when they change.
    if (event->type() == QEvent::LocaleChange) viewport()->update();
    QTableView::changeEvent(event);
}

bool TDBGridEx::eventFilter(QObject *watched, QEvent *event) {
    // Only the client area counts: the scroll bars have this view as their
    // event filter too.
    const bool clientArea = watched == viewport() || watched == horizontalHeader()->viewport() ||
                            watched == indicator_->viewport() || watched == cornerWidget_;
    if (clientArea && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The grid takes the focus before the signal, so a double-click on a title or the
        // indicator also leaves the keyboard in the grid. Returning true ends the event here, and
        // the view does not handle it a second time.
        setFocus(Qt::MouseFocusReason);
        emit DblClick();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
