#pragma once

#include <QLabel>
#include <QString>

// The line beside the Analyze button that says what the list on screen is
// (database, host, period, nozzle, what it adds up to), with one notice
// above it for what just happened (a sale written, a warning). Both are
// plain text; the whole of it is also the line's tooltip and accessible
// description, for when it is cut.
class ListStatusLine : public QLabel {
    Q_OBJECT
public:
    explicit ListStatusLine(QWidget *parent = nullptr);

    // The list's own line; the notice goes.
    void ShowListLine(const QString &text);
    // A notice above the list's line, until the next list line.
    void ShowNotice(const QString &text);

    QString ListLine() const { return listLine_; }
    QString Notice() const { return notice_; }

private:
    void Update();

    QString listLine_;
    QString notice_;
};
