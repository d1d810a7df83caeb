/*
 * Shows the guide built into the program in a window that is created on the first call and found
 * again by its object name on later ones.
 */
#include "app/help_window.h"

#include <QDialog>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "calc/exception.h"

namespace {

// Built into the program, so that it shows wherever the program runs.
const char *const kGuidePath = ":/docs/operator.pt_BR.md";

QString GuideText() {
    QFile file(QString::fromLatin1(kGuidePath));
    // Thrown when the resource cannot be opened, so callers need to handle an Exception.
    if (!file.open(QIODevice::ReadOnly)) throw Exception("O guia do operador não está no programa");
    return QString::fromUtf8(file.readAll());
}

}  // namespace

void ShowOperatorGuide(QWidget *mainWindow) {
    auto *window = mainWindow->findChild<QDialog *>(QStringLiteral("HelpWindow"));
    if (!window) {
        // As a child of the main window it can be found by the next call and is deleted along with
        // its parent.
        window = new QDialog(mainWindow, Qt::Window);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setWindowTitle(QStringLiteral("Ajuda: guia do operador"));
        auto *browser = new QTextBrowser(window);
        browser->setObjectName(QStringLiteral("HelpText"));
        browser->setAccessibleName(QStringLiteral("Guia do operador"));
        browser->setOpenExternalLinks(false);
        browser->setOpenLinks(false);  // the guide's links point at files of the source tree
        browser->setMarkdown(GuideText());
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        window->resize(760, 620);
    }
    // Closing the dialog just hides it, so show() is needed for a reused window too; the next two
    // calls bring forward one that is already open.
    window->show();
    window->raise();
    window->activateWindow();
}
