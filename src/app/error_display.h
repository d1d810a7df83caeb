#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "calc/exception.h"
#include "exports/error_text.h"

// The application title from an executable's path: the file name cut before
// its first period, every character after the first in lower case.
QString ApplicationTitleFromPath(const QString &executablePath);

// The title of the running executable.
QString ApplicationTitle();

// What the operator can do about an error, one sentence shown below the
// error's own text; empty when there is nothing to add.
using ErrorHint = std::function<QString(const std::exception &)>;

// The default error display: a modal box with the text above (and the hint's
// sentence below it), the application title as caption, the stop icon and
// one OK button.
void ShowException(const std::exception &error, const ErrorHint &hint = {});

// Runs an event handler so that no error escapes into Qt's event loop: any
// error ends in the default error display.
template <typename Handler>
void HandleEvent(Handler &&handler, const ErrorHint &hint = {}) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        ShowException(error, hint);
    } catch (...) {
        ShowException(Exception("Unknown error"));
    }
}
