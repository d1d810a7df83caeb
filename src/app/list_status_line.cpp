#include "app/list_status_line.h"

#include "app/window_font.h"

ListStatusLine::ListStatusLine(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);  // names typed by the user are shown as they are
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Three lines fit beside the button at the small size of the connection labels.
    QFont font = ConnectionLabelFont();
    font.setBold(false);
    font.setPixelSize(kLargestPixels);
    setFont(font);
    setAccessibleName(QStringLiteral("Lista"));
}

void ListStatusLine::ShowListLine(const QString &text) {
    listLine_ = text;
    notice_.clear();
    Update();
}

void ListStatusLine::ShowNotice(const QString &text) {
    notice_ = text;
    Update();
}

void ListStatusLine::Update() {
    const QString text = notice_.isEmpty() ? listLine_ : notice_ + u'\n' + listLine_;
    setText(text);
    setToolTip(text);
    setAccessibleDescription(text);
    FitText();
}

void ListStatusLine::FitText() {
    // The space beside the button holds three lines at the labels' size; a
    // notice above a long list line is drawn a little smaller rather than cut.
    QFont smaller = font();
    for (int pixels = kLargestPixels; pixels >= kSmallestPixels; --pixels) {
        smaller.setPixelSize(pixels);
        setFont(smaller);
        if (heightForWidth(width()) <= height()) return;
    }
}

void ListStatusLine::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    FitText();
}
