#pragma once

#include <QString>

#include <vector>

// An outside library the program links, as the About box lists it.
struct LibraryVersion {
    QString name;
    // The library's own report at run time where it gives one, else the version of the headers
    // the program was built with.
    QString version;
    QString credit;
};

// Every outside library the program links but Qt's own modules, Qt first.
std::vector<LibraryVersion> LibraryVersions();
