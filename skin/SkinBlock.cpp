#include "skin/SkinBlock.h"

#include <QtEndian>

namespace dravik {

namespace {

// A skin is a few hundred kilobytes; a block claiming more than this is
// damaged, and believing its length would make qUncompress allocate it.
constexpr quint32 maxUnpackedSize = 64 * 1024 * 1024;

void appendSized(QByteArray &out, const QByteArray &bytes)
{
    const quint32 length = qToBigEndian(quint32(bytes.size()));
    out.append(reinterpret_cast<const char *>(&length), sizeof length);
    out.append(bytes);
}

// Reads one [length][bytes] field at `position`, advancing it; nothing when
// the field runs past the end.
std::optional<QByteArray> takeSized(const QByteArray &in, qsizetype &position)
{
    if (in.size() - position < qsizetype(sizeof(quint32)))
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(in.constData() + position);
    position += qsizetype(sizeof(quint32));
    if (in.size() - position < qsizetype(length))
        return std::nullopt;
    QByteArray bytes = in.mid(position, length);
    position += length;
    return bytes;
}

} // namespace

QByteArray packSkinBlock(const SkinFiles &files, const QString &descriptionName)
{
    QByteArray entries;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (file.key() == descriptionName)
            continue;
        appendSized(entries, file.key().toUtf8());
        appendSized(entries, file.value());
    }
    if (files.contains(descriptionName)) {
        appendSized(entries, descriptionName.toUtf8());
        appendSized(entries, files.value(descriptionName));
    }
    return qCompress(entries, 9);
}

std::optional<SkinFiles> unpackSkinBlock(const QByteArray &block)
{
    if (block.size() < qsizetype(sizeof(quint32)))
        return std::nullopt;
    if (qFromBigEndian<quint32>(block.constData()) > maxUnpackedSize)
        return std::nullopt;
    const QByteArray entries = qUncompress(block);
    if (entries.isEmpty())
        return std::nullopt;

    SkinFiles files;
    qsizetype position = 0;
    while (position < entries.size()) {
        const auto name = takeSized(entries, position);
        if (!name || name->isEmpty())
            return std::nullopt;
        const auto data = takeSized(entries, position);
        if (!data)
            return std::nullopt;
        files.insert(QString::fromUtf8(*name), *data);
    }
    return files;
}

} // namespace dravik
