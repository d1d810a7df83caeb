/*
 * Turns the text of the station list into entries, one pass over the lines. A heading appends an
 * entry, and the key lines after it go to the last entry appended, so the order of the lines
 * carries the structure. The first fault throws and no partial list comes back. Which keys make
 * sense is not judged here but in StationLogin, where a wrong key costs one station and not the
 * run.
 */
#include "batch/station_list.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include "calc/exception.h"

namespace {

constexpr qsizetype kMaxNameLength = 100;

[[noreturn]] void Refuse(const QString &path, int line, const QString &why) {
    const QString where = line > 0
                              ? QStringLiteral("Arquivo de postos \"%1\", linha %2: ").arg(path).arg(line)
                              : QStringLiteral("Arquivo de postos \"%1\": ").arg(path);
    throw Exception((where + why).toStdString());
}

}  // namespace

// The parser refuses repeated keys, so the first match is the only one. "porta =" yields an empty
// string that is not null, which lets callers tell a blank key from an absent one.
QString StationEntry::Value(const QString &key) const {
    for (const auto &[name, value] : keys)
        if (name == key) return value;
    return {};
}

bool IsSafeStationName(const QString &name) {
    if (name.isEmpty() || name.size() > kMaxNameLength || name.startsWith(u'.')) return false;
    // In any case of letters, since "RESUMO.csv" and "resumo.csv" are one file on some disks.
    if (name.compare(QStringLiteral("resumo"), Qt::CaseInsensitive) == 0) return false;
    // Control and invisible format characters (a right-to-left override, say)
    // would make a file's name read otherwise than it is.
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format)
            return false;
    return true;
}

std::vector<StationEntry> ParseStationList(const QByteArray &text, const QString &path) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(text);
    if (utf8.hasError()) Refuse(path, 0, QStringLiteral("o arquivo não está em UTF-8."));

    std::vector<StationEntry> stations;
    QSet<QString> names;  // folded: two names that differ only in case would share a file on some disks
    const QStringList lines = decoded.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Skipped lines count too, so the number matches what an editor shows.
        const int lineNumber = static_cast<int>(i + 1);
        QString line = lines[i].trimmed();
        // trimmed() does not take a byte-order mark for a space; left in place, it would keep the
        // first heading from starting with '['.
        if (i == 0 && line.startsWith(QChar(0xFEFF))) line = line.mid(1).trimmed();
        // Only a whole line can be a comment: a '#' or ';' further along stays part of the value.
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                Refuse(path, lineNumber, QStringLiteral("falta o \"]\" do nome do posto."));
            // "[ Posto A ]" gives "Posto A"; "[]" gives an empty name, which the next check
            // refuses.
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (!IsSafeStationName(name))
                Refuse(
                    path, lineNumber,
                    QStringLiteral("o nome de posto \"%1\" não serve de nome de arquivo (sem \"/\", \"\\\", "
                                   "ponto no início, caracteres de controle ou o nome \"resumo\"; até 100 "
                                   "caracteres).")
                        .arg(name));
            if (names.contains(name.toCaseFolded()))
                Refuse(path, lineNumber, QStringLiteral("o posto \"%1\" aparece duas vezes.").arg(name));
            names.insert(name.toCaseFolded());
            stations.push_back({name, lineNumber, {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Covers both no '=' (-1) and nothing before it (0).
        if (equals <= 0)
            Refuse(path, lineNumber, QStringLiteral("esperava \"chave = valor\" ou \"[nome]\"."));
        // Must come before stations.back(), which is undefined on an empty vector.
        if (stations.empty()) Refuse(path, lineNumber, QStringLiteral("chave antes do primeiro \"[nome]\"."));
        const QString key = line.left(equals).trimmed();
        StationEntry &station = stations.back();
        for (const auto &[known, value] : station.keys)
            if (known == key)
                Refuse(path, lineNumber,
                       QStringLiteral("a chave \"%1\" aparece duas vezes no posto \"%2\".")
                           .arg(key, station.name));
        // The split is at the first '=', so "banco = a=b" keeps "a=b" as its value.
        station.keys.append({key, line.mid(equals + 1).trimmed()});
    }
    if (stations.empty()) Refuse(path, 0, QStringLiteral("nenhum posto (\"[nome]\") no arquivo."));
    return stations;
}

std::vector<StationEntry> ReadStationList(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Refuse(path, 0, QStringLiteral("não pôde ser lido: %1.").arg(file.errorString()));
    return ParseStationList(file.readAll(), path);
}
