#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The statement text as a list of lines; every change re-derives the
// parameters (and may raise "Incorrect token followed by ":"", the text
// keeping the change).
class TZSQLStrings {
public:
    void Add(const QString &line);
    void Clear();
    void SetText(const QString &text);        // replaces the lines with those of text
    void SetLines(const QStringList &lines);  // replaces the lines; parameters derived once
    QString Text() const;                     // the lines, each ended by CR LF
    int Count() const { return static_cast<int>(lines_.size()); }
    const QStringList &Lines() const { return lines_; }

private:
    friend class TZQuery;
    void Changed() const;

    QStringList lines_;
    std::function<void()> onChange_;
};
