/*
 * Fetches a password from an environment variable or from a file's first line, throwing when the
 * source is refused; blanks around the password are kept.
 */
#include "batch/station_password.h"

#include <QFile>

#include "batch/password_file_check.h"
#include "calc/exception.h"

namespace {

[[noreturn]] void Refuse(const QString &why) {
    throw Exception(why.toStdString());
}

}  // namespace

QString PasswordFromEnvironment(const QString &variable) {
    if (variable.isEmpty()) Refuse(QStringLiteral("senha_env está vazia."));
    const QByteArray name = variable.toLocal8Bit();
    // Tested apart from the reading, so that a variable set to nothing gives an empty password
    // instead of an error.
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
    CheckPasswordFileAccess(file, path);
    QByteArray bytes = file.readAll();
    // Cutting at the line feed first leaves a CR last: "abc\r\nx" becomes "abc\r", then "abc".
    if (const qsizetype end = bytes.indexOf('\n'); end >= 0) bytes.truncate(end);
    if (bytes.endsWith('\r')) bytes.chop(1);
    return QString::fromUtf8(bytes);
}
