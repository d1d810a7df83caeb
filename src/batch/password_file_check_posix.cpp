/*
 * Reads the open descriptor's status once and throws if its type or its permission bits are
 * refused.
 */
#include "batch/password_file_check.h"

#include <sys/stat.h>

#include "calc/exception.h"

void CheckPasswordFileAccess(const QFile &file, const QString &path) {
    struct stat status {};
    if (fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode))
        throw Exception(
            QStringLiteral("o arquivo de senha \"%1\" não é um arquivo comum.").arg(path).toStdString());
    // The mask covers the group and other bits, execute included: 0600 and 0400 pass, while 0640
    // leaves 040 and is refused, shown as 640.
    if ((status.st_mode & 077) != 0)
        throw Exception(
            QStringLiteral("o arquivo de senha \"%1\" pode ser lido por outros usuários (permissões %2); "
                           "deixe-o só para o dono: chmod 600 \"%1\".")
                .arg(path)
                .arg(status.st_mode & 0777, 3, 8, QChar(u'0'))
                .toStdString());
}
