#pragma once

#include <QString>
#include <exception>

// The text the error display shows: the innermost non-empty message of the
// error's chain of inner errors (else its own), with a period appended when
// the last character's code is above that of the period.
QString ErrorDisplayText(const std::exception &error);
