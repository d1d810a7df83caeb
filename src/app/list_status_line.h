#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

// The line beside the Analyze button that says what the list on screen is
// (database, host, period, nozzle, what it adds up to), with one notice
// above it for what just happened (a sale written, a file saved, a warning).
// Both are plain text in the window's font, drawn in as many lines as the
// space holds and never over each other: the notice takes what the list's
// line leaves it, a list line too long for its lines shows what it adds up
// to, and a last line that cannot hold the rest ends in "…". The whole of it
// is the label's text, its tooltip and its accessible description.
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

    // The lines drawn, top to bottom.
    QStringList ShownLines() const;
    // How many lines the space holds.
    int LinesItHolds() const;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Update();
    // `text` wrapped at words into at most `lines` lines of the width, the
    // last one elided.
    QStringList Wrapped(const QString &text, int lines) const;

    QString listLine_;
    QString notice_;
};
