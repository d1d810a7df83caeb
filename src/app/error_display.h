#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "app/error_text.h"
#include "calc/exception.h"

// The application title from an executable's path: the file name cut before
// its first period, every character after the first in lower case.
QString ApplicationTitleFromPath(const QString &executablePath);

// The title of the running executable.
QString ApplicationTitle();

// The default error display: a modal box with the text above, the
// application title as caption, the stop icon and one OK button.
void ShowException(const std::exception &error);

// Runs an event handler so that no error escapes into Qt's event loop: any
// error ends in the default error display.
template <typename Handler>
void HandleEvent(Handler &&handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception("Unknown error"));
    }
}
