/*
 * Chooses a path for each settings file on its own: the per-user value when it is not empty, else
 * the default name in the host directory, so the two may come from different places.
 */
#include "data/SettingsFiles.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace dravik {

namespace {

QString perUserPath(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    // A hand-written path holding a comma reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// A missing key reads as an empty string and so takes the host directory too. A path from the
// setting is returned as it stands, whether or not the file exists.
QString pathOr(const QString &perUser, const QString &hostDirectory, const QString &fileName)
{
    return perUser.isEmpty() ? QDir(hostDirectory).filePath(fileName) : perUser;
}

} // namespace

SettingsFiles SettingsFiles::locate(const QString &hostDirectory)
{
    const QSettings perUser(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Borland"),
                            QStringLiteral("DBExpress"));
    return {
        pathOr(perUserPath(perUser, QStringLiteral("Connection Registry File")), hostDirectory,
               QStringLiteral("dbxconnections.ini")),
        pathOr(perUserPath(perUser, QStringLiteral("Driver Registry File")), hostDirectory,
               QStringLiteral("dbxdrivers.ini")),
    };
}

} // namespace dravik
