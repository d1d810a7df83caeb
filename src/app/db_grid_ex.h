#pragma once

#include <QTableView>

class TDataSource;
class TGapTable;
class GridIndicator;

// The data grid over the gap table: follows the table's current row and
// makes the row the user moves to current; an indicator column with an
// arrow on the current row; resizable and movable columns; no sorting, no
// editing; Ctrl+Delete removes the current row after a confirmation, which
// says that nothing leaves the database. Tab moves between cells and keeps
// the focus; Ctrl+Tab and Ctrl+Shift+Tab leave the grid. Shift+F10 and the
// Menu key ask for the grid's menu over the current cell.
// Several cells (and so rows) can be selected with Shift or Ctrl, for
// Ctrl+C, which emits CopyRequested.
// A double-click anywhere in the client area (cells, indicator column,
// title row, blank area) emits DblClick once; the scroll bars never do.
class TDBGridEx : public QTableView {
    Q_OBJECT
public:
    explicit TDBGridEx(QWidget *parent = nullptr);

    void SetDataSource(TDataSource *dataSource);
    TDataSource *DataSource() const { return dataSource_; }
    GridIndicator *Indicator() const { return indicator_; }
    // The rows with a selected cell, ascending; the current row when no
    // cell is selected; none when the grid has no current row.
    QList<int> SelectedRows() const;

    // The line below "Delete record?".
    static QString DeleteRecordDetails();
    // Asks for the grid's menu (customContextMenuRequested) over the current cell.
    void RequestMenuAtCurrentCell();

    // A short line for the empty area while the grid has no rows (none when
    // empty): an empty list then reads as an answer, not as a blank.
    void SetEmptyListText(const QString &text);
    QString EmptyListText() const { return emptyListText_; }
    // The line the grid shows now: empty while it has rows or has none set.
    QString ShownEmptyListText() const;

signals:
    void DblClick();
    void CopyRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TGapTable *DataSet() const;
    void FollowDataSet();         // the grid moves to the table's current row
    void MakeCurrentRowActive();  // the table moves to the row the user chose
    void ConfirmDelete();
    void MoveToCell(int row, int logicalColumn);
    void MoveToRowOfIndicator(int row);
    int CurrentOrFirstColumn() const;
    bool MoveByTab(bool forward);
    QList<int> VisibleColumnsInVisualOrder() const;
    void ApplyColumnLayout();

    TDataSource *dataSource_ = nullptr;
    GridIndicator *indicator_ = nullptr;
    QObject *cornerWidget_ = nullptr;  // the top-left cell, part of the title row
    QString emptyListText_;
};
