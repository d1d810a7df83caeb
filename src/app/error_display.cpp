/*
 * Turns an exception into a modal error box whose caption is derived from the executable's file
 * name.
 */
#include "app/error_display.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/message_box.h"

namespace {

constexpr char16_t kPeriod = u'.';

}  // namespace

QString ApplicationTitleFromPath(const QString &executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    // Cuts at the first period, not the last: "GapTool.v2.exe" gives "Gaptool". A name that begins
    // with a period gives an empty title.
    const qsizetype period = name.indexOf(QChar(kPeriod));
    if (period >= 0) name.truncate(period);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
    return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
}

// The text and the hint are built inside the try as well, so a hint that throws cannot escape into
// HandleEvent, which is noexcept and would end the program.
void ShowException(const std::exception &error, const ErrorHint &hint) {
    try {
        ApplicationMessageBox(ErrorDisplayText(error), ApplicationTitle(), QMessageBox::Critical,
                              QMessageBox::Ok, QMessageBox::Ok, hint ? hint(error) : QString());
    } catch (...) {
        // Nothing is left that could report a failure of the report itself.
    }
}
