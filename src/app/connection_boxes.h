#pragma once

#include <QString>

#include "db/connection_settings.h"

// The five connection boxes as typed. The Port box takes a whole number from
// 1 to 65535, or nothing for the default port; any other text (blanks,
// letters, a number out of range) raises an error that names the box and the
// text, so that a typo never points the audit at another server.
ConnectionSettings ReadConnectionBoxes(const QString &hostName, const QString &database, const QString &port,
                                       const QString &user, const QString &password);

// The Port box alone, by the same rule.
int ReadPortBox(const QString &text);
