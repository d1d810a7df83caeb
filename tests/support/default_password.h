#pragma once

#include <QByteArray>

#include "config-quebra-encerrante.h"

// The bytes the build's default password must arrive as. The test command
// builds with a password full of what could break its way into the code
// (a quote, a backslash, ")" and a quote, non-ASCII letters) and names the
// same bytes in QE_EXPECTED_DEFAULT_PASSWORD, so the tests compare with
// what was asked for rather than with what the build made of it.
inline QByteArray ExpectedDefaultPassword() {
    // As text, then UTF-8: qgetenv gives Windows' ANSI code page there.
    if (qEnvironmentVariableIsSet("QE_EXPECTED_DEFAULT_PASSWORD"))
        return qEnvironmentVariable("QE_EXPECTED_DEFAULT_PASSWORD").toUtf8();
    return QByteArray(QE_DEFAULT_PASSWORD);
}
