#pragma once

#include <QString>

namespace dravik {

// Where the two settings files of a database connection are: the paths the
// per-user setting names ("Connection Registry File", "Driver Registry
// File"), else "dbxconnections.ini" and "dbxdrivers.ini" in the host
// program's directory.
struct SettingsFiles {
    QString connections;
    QString drivers;

    // The per-user setting is read from QSettings' native store under
    // organisation "Borland", application "DBExpress".
    static SettingsFiles locate(const QString &hostDirectory);
};

} // namespace dravik
