/*
 * Builds a dialog around one block of ready-made text: a read-only view, a button that copies the
 * text and a button that closes the window. All the work is in the constructor, which ends by
 * sizing the window to the text it was given.
 */
#include "app/sales_around_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

SalesAroundWindow::SalesAroundWindow(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("SalesAroundWindow"));
    setWindowTitle(title);
    // Closing deletes the object, so it must be created with new, and a plain pointer to it is
    // stale after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);

    Text = new QPlainTextEdit(text, this);
    Text->setObjectName(QStringLiteral("SalesAroundText"));
    Text->setReadOnly(true);
    Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The columns of the lines line up only in a fixed-width font.
    Text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Text->setAccessibleName(title);

    Copy = new QPushButton(QStringLiteral("Copiar"), this);
    Copy->setObjectName(QStringLiteral("Copiar"));
    Close = new QPushButton(QStringLiteral("Fechar"), this);
    Close->setObjectName(QStringLiteral("Fechar"));
    Close->setDefault(true);
    // Takes the full text, whatever part is selected.
    connect(Copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Text->toPlainText()); });
    connect(Close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Copy);
    buttons->addWidget(Close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addLayout(buttons);

    // Wide enough for a line of the text, as far as the screen allows.
    const QFontMetrics metrics(Text->font());
    int widest = 0;
    for (const QString &line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    // A widest line of 400 pixels gives a width of 460; one of 2000 stops at 1000. Ten lines hold
    // nine line breaks, so the height allows 13 lines, three to spare, plus 60 pixels.
    resize(std::min(widest + 60, 1000),
           metrics.lineSpacing() * (static_cast<int>(text.count(u'\n')) + 4) + 60);
}
