#pragma once

#include <QLabel>
#include <QString>

// The line beside the Analyze button that says what the list on screen is
// (database, host, period, nozzle, what it adds up to), with one notice
// above it for what just happened (a sale written, a warning). Both are
// plain text, drawn smaller when it would not fit; the whole of it is also
// the line's tooltip and accessible description.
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int kLargestPixels = 11;  // the connection labels' size
    static constexpr int kSmallestPixels = 8;

    void Update();
    // The font made smaller, down to kSmallestPixels, until the text fits.
    void FitText();

    QString listLine_;
    QString notice_;
};
