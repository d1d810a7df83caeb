#pragma once

#include <QFile>
#include <QString>

// Refuses (Exception, in Portuguese) a password file that is not a regular
// file or that anyone but its owner may read or write: the Unix permission
// bits on Linux (password_file_check_posix.cpp), the file's access list on
// Windows (password_file_check_windows.cpp, where SYSTEM and the
// Administrators may read it too). Checked through the open file, so that
// what is read is what was checked.
void CheckPasswordFileAccess(const QFile &file, const QString &path);
