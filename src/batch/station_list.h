#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

// One station of the list: its section's name and its keys, as written.
struct StationEntry {
    QString name;  // the name its files are given: a safe file name (IsSafeStationName)
    int line = 0;  // the line of its section's heading
    QList<std::pair<QString, QString>> keys;  // in the file's order, values trimmed

    // The value of a key, or a null string when the section lacks it.
    QString Value(const QString &key) const;
};

// The station list, an INI file (UTF-8): "[nome]" opens a station's section,
// "chave = valor" lines follow; blank lines and lines that start with '#' or
// ';' are skipped. Stations stand in the file's order. A file that cannot be
// read as such a list (a line outside a section or without '=', a key given
// twice, a name that is no safe file name or given twice, no station at all)
// is refused whole: throws Exception naming the file and the line.
std::vector<StationEntry> ReadStationList(const QString &path);
std::vector<StationEntry> ParseStationList(const QByteArray &text, const QString &path);

// A station's name becomes a file name in the output folder: only a plain
// name is taken: no path separator, no leading dot (so neither "." nor ".."),
// no control or invisible format character, not "resumo" (the run's own summary), at most 100
// characters.
bool IsSafeStationName(const QString &name);
