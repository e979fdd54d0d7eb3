/*
 * Reads the skin folder afresh on each call of files() and returns the bytes of its files, keyed
 * by file name without the folder.
 */
#include "skin/TbsStoredSkin.h"

#include "errors/Errors.h"

#include <QDir>
#include <QFile>

namespace dravik {

TbsStoredSkin::TbsStoredSkin(const QString &resourceFolder, QObject *owner) : QObject(owner), m_folder(resourceFolder)
{
}

SkinFiles TbsStoredSkin::files() const
{
    const QDir folder(m_folder);
    if (!folder.exists())
        throw DravikError(QStringLiteral("Stored skin \"%1\" not found").arg(m_folder));
    SkinFiles files;
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        // One unreadable file abandons the whole read, so a caller never receives a partial set.
        if (!file.open(QIODevice::ReadOnly))
            throw DravikError(QStringLiteral("Stored skin file \"%1\" cannot be read").arg(file.fileName()));
        files.insert(name, file.readAll());
    }
    return files;
}

} // namespace dravik
