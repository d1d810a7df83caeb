#pragma once

// Text in the process's own 8-bit form: what the connection sends as host
// name and password, and what the gap table keeps as a date-time text. On
// Linux that is the locale's encoding (UTF-8 in practice); on Windows it is
// UTF-8 too, not the ANSI code page, so that no character is lost on the
// way (a password "sênha" reaches the server as it does from Linux).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

QByteArray LocalBytes(const QString &text);
QString FromLocalBytes(QByteArrayView bytes);
