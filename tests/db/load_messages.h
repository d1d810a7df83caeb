#pragma once

#include <QString>
#include <string>

// The messages of the two ways loading the client library fails.
inline std::string NotFoundMessage(const QString &path) {
    return "None of the dynamic libraries can be found or is not loadable: " + path.toStdString() +
           " !\n\rUse TZConnection.LibraryLocation if the location is invalid.";
}

inline std::string NotLoadableMessage(const QString &path) {
    return "Client-Library " + path.toStdString() +
           " found but could not be loaded. Check compile-target and library compatibility!";
}
