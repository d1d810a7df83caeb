#include "app/list_status_line.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "app/window_font.h"

ListStatusLine::ListStatusLine(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);  // names typed by the user are shown as they are
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFont(WindowFont());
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
    const QString text =
        notice_.isEmpty() ? listLine_ : (listLine_.isEmpty() ? notice_ : notice_ + u'\n' + listLine_);
    setText(text);
    setToolTip(text);
    setAccessibleDescription(text);
    update();
}

int ListStatusLine::LinesItHolds() const {
    return std::max(1, height() / QFontMetrics(font()).lineSpacing());
}

QStringList ListStatusLine::Wrapped(const QString &text, int lines) const {
    QStringList wrapped;
    if (text.isEmpty() || lines <= 0) return wrapped;
    const QFontMetrics metrics(font());
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        if (static_cast<int>(wrapped.size()) == lines - 1) {
            wrapped << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width());
            break;
        }
        wrapped << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return wrapped;
}

QStringList ListStatusLine::ShownLines() const {
    const int lines = LinesItHolds();
    if (listLine_.isEmpty()) return Wrapped(notice_, lines);
    // The list's line in `left` lines: whole, or else what it adds up to
    // under as much of its heading as the lines left hold.
    const qsizetype figures = listLine_.lastIndexOf(QStringLiteral(": "));
    const QString sums = figures < 0 ? listLine_ : listLine_.mid(figures + 2);
    const QString heading = figures < 0 ? QString() : listLine_.left(figures + 1);
    const auto listIn = [&](int left) {
        const QStringList whole = Wrapped(listLine_, left + 1);
        if (whole.size() <= left) return whole;
        // The sums whole where they can be, the heading cut in the lines above them.
        const QStringList sumLines = Wrapped(sums, left);
        return Wrapped(heading, left - static_cast<int>(sumLines.size())) + sumLines;
    };
    // Whether the list's line, or what it adds up to, goes uncut into `left` lines.
    const auto fitsWhole = [&](int left) {
        return Wrapped(listLine_, left + 1).size() <= left || Wrapped(sums, left + 1).size() <= left;
    };
    // The notice leaves the list's line one line at least, and gives up its
    // own lines, down to one, while what the list adds up to would be cut.
    const int noticeNeeds = static_cast<int>(Wrapped(notice_, lines).size());
    if (noticeNeeds == 0) return listIn(lines);
    for (int noticeLines = std::min(noticeNeeds, lines - 1); noticeLines >= 1; --noticeLines) {
        const int left = lines - noticeLines;
        if (noticeLines == 1 || fitsWhole(left)) return Wrapped(notice_, noticeLines) + listIn(left);
    }
    return listIn(lines);
}

int ListStatusLine::heightForWidth(int) const {
    return static_cast<int>(ShownLines().size()) * QFontMetrics(font()).lineSpacing();
}

void ListStatusLine::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int top = 0;
    for (const QString &line : ShownLines()) {
        painter.drawText(QRect(0, top, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignTop, line);
        top += metrics.lineSpacing();
    }
}
