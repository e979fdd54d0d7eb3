#include "skin/SkinBlock.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace dravik {

namespace {

constexpr QDataStream::Version blockFormat = QDataStream::Qt_6_0;

// A skin is a few hundred kilobytes; a block claiming more than this is
// damaged, and believing its length would make qUncompress allocate it.
constexpr quint32 maxUnpackedSize = 64 * 1024 * 1024;

} // namespace

QByteArray packSkinBlock(const SkinFiles &files, const QString &descriptionName)
{
    SkinFiles pictures = files;
    const QByteArray description = pictures.take(descriptionName);
    QByteArray contents;
    QDataStream out(&contents, QIODevice::WriteOnly);
    out.setVersion(blockFormat);
    out << pictures << description;
    return qCompress(contents, 9);
}

std::optional<SkinFiles> unpackSkinBlock(const QByteArray &block, const QString &descriptionName)
{
    if (block.size() < qsizetype(sizeof(quint32)) || qFromBigEndian<quint32>(block.constData()) > maxUnpackedSize)
        return std::nullopt;
    const QByteArray contents = qUncompress(block);
    QDataStream in(contents);
    in.setVersion(blockFormat);
    SkinFiles files;
    QByteArray description;
    in >> files >> description;
    if (in.status() != QDataStream::Ok || !in.atEnd() || files.contains(QString()) || files.contains(descriptionName))
        return std::nullopt;
    files.insert(descriptionName, description);
    return files;
}

} // namespace dravik
