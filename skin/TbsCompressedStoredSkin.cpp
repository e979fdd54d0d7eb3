/*
 * Opens the resource and unpacks it anew on each files() call, keeping nothing but the path
 * between calls.
 */
#include "skin/TbsCompressedStoredSkin.h"

#include "errors/Errors.h"
#include "skin/SkinBlock.h"

#include <QFile>

namespace dravik {

TbsCompressedStoredSkin::TbsCompressedStoredSkin(const QString &resourcePath, QObject *owner)
    : QObject(owner), m_path(resourcePath)
{
}

SkinFiles TbsCompressedStoredSkin::files() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw DravikError(QStringLiteral("Compressed skin \"%1\" not found").arg(m_path));
    const auto files = unpackSkinBlock(file.readAll(), fileName());
    // An empty resource ends here too, as it is too short to hold the block's length.
    if (!files)
        throw DravikError(QStringLiteral("Compressed skin \"%1\" is corrupt").arg(m_path));
    return *files;
}

} // namespace dravik
