#pragma once

#include <QString>

// A station's password comes from outside the station list and never from
// the command line. Both throw Exception with a Portuguese message.

// The value of an environment variable (it may be empty, but must be set).
QString PasswordFromEnvironment(const QString &variable);

// The first line of a file that only its owner may read: a file that its
// group or others may read or write is refused, naming its permissions. One
// line break at the end is not part of the password.
QString PasswordFromFile(const QString &path);
