#pragma once

#include <QString>

// Whether a plug-in file may be loaded: plug-ins run as the user, so neither the file nor a
// folder it is reached through may be one that another user placed or can change (the rule ssh
// keeps for its keys). Root counts as the user: it can change everything anyway.
namespace spi {

enum class Trust {
    Trusted,
    Missing,        // no file to judge
    FileOwner,      // the file belongs to another user
    FileWritable,   // the group or others may write the file
    FolderOwner,    // a folder holding it belongs to another user
    FolderWritable, // the group or others may write a folder holding it
};

// Judges the file a path names, links followed, and both the folder the path names it in and
// the folder that holds the file itself.
Trust CheckTrust(const QString& path);

} // namespace spi
