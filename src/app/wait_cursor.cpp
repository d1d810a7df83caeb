#include "app/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

void SetWaitCursor() {
    // Qt keeps a stack of override cursors; we only ever want one level.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void ResetCursor() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

CommandHooks WaitCursorHooks() {
    CommandHooks hooks;
    hooks.setWaitCursor = &SetWaitCursor;
    hooks.resetCursor = &ResetCursor;
    return hooks;
}
