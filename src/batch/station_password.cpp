/*
 * Fetches a password from an environment variable or from a file, and throws when the source is
 * not acceptable. The file's type and permissions are checked before its content is read.
 */
#include "batch/station_password.h"

#include <sys/stat.h>
#include <QFile>

#include "calc/exception.h"

namespace {

[[noreturn]] void Refuse(const QString &why) {
    throw Exception(why.toStdString());
}

}  // namespace

QString PasswordFromEnvironment(const QString &variable) {
    if (variable.isEmpty()) Refuse(QStringLiteral("senha_env está vazia."));
    const QByteArray name = variable.toLocal8Bit();
    // Asked separately because the value alone would not tell an unset variable from an empty one.
    if (!qEnvironmentVariableIsSet(name.constData()))
        Refuse(QStringLiteral("a variável de ambiente \"%1\" da senha (senha_env) não está definida.")
                   .arg(variable));
    return qEnvironmentVariable(name.constData());
}

QString PasswordFromFile(const QString &path) {
    QFile file(path);
    // Opened first and checked through the open file, so that what is read
    // is what was checked.
    if (!file.open(QIODevice::ReadOnly))
        Refuse(
            QStringLiteral("o arquivo de senha \"%1\" não pôde ser lido: %2.").arg(path, file.errorString()));
    struct stat status {};
    // Refuses pipes and devices, whose reading could block or never end.
    if (fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode))
        Refuse(QStringLiteral("o arquivo de senha \"%1\" não é um arquivo comum.").arg(path));
    // Any group or other bit is enough: 0640 & 077 leaves 040 and is refused, while 0600 and 0400
    // leave 0.
    if ((status.st_mode & 077) != 0)
        Refuse(QStringLiteral("o arquivo de senha \"%1\" pode ser lido por outros usuários (permissões %2); "
                              "deixe-o só para o dono: chmod 600 \"%1\".")
                   .arg(path)
                   .arg(status.st_mode & 0777, 3, 8, QChar(u'0')));
    QByteArray bytes = file.readAll();
    // Cuts at the first line feed, then drops one carriage return: "abc\r\n" gives "abc". Blanks
    // stay, as part of the password.
    if (const qsizetype end = bytes.indexOf('\n'); end >= 0) bytes.truncate(end);
    if (bytes.endsWith('\r')) bytes.chop(1);
    return QString::fromUtf8(bytes);
}
