#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A statement text split at its parameter places.
struct ParsedStatement {
    // The fixed text around the places: one more piece than places.
    QStringList pieces;
    // For each place, the index of its parameter in names.
    std::vector<int> places;
    // The distinct parameter names, in the order they first occur.
    QStringList names;
};

// Derives the statement from a query text (its lines joined with CR LF).
// A text without a colon is the statement as it is. Otherwise the text is
// read by MySQL's lexical rules: ":name" and ":`quoted name`" are parameter
// places, "::" is one colon, comments are dropped, every run of white space
// and comments becomes one blank, and the result is trimmed. A colon
// followed by anything else raises EZDatabaseError
// "Incorrect token followed by ":"".
ParsedStatement ParseStatement(const QString &text);
