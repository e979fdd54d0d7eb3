/*
 * Splits the loading of a picture in two: read() learns format and size without keeping any
 * pixels, and image() decodes the stored bytes on first use. The decoded picture has the size
 * read() reported, so a piece checked against that size lies inside it.
 */
#include "skin/SkinImageFile.h"

#include "errors/Errors.h"

#include <QBuffer>
#include <QImageReader>

#include <utility>

namespace dravik {

std::shared_ptr<const SkinImageFile> SkinImageFile::read(const QString &fileName, QByteArray data)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty())
        throw DravikError(QStringLiteral("Skin picture \"%1\" cannot be read").arg(fileName));
    const QByteArray format = reader.format();
    // The buffer works on `data` itself, so it is closed before the bytes move into the object.
    buffer.close();
    return std::shared_ptr<const SkinImageFile>(new SkinImageFile(std::move(data), format, size));
}

SkinImageFile::SkinImageFile(QByteArray data, QByteArray format, QSize size)
    : m_data(std::move(data)), m_format(std::move(format)), m_size(size)
{
}

const QImage &SkinImageFile::image() const
{
    if (!m_image.isNull())
        return m_image;
    QImage decoded = QImage::fromData(m_data, m_format.constData());
    // A failed decode gives a null image, whose size differs from m_size too.
    if (decoded.size() != m_size) {
        decoded = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
        decoded.fill(Qt::transparent);
    }
    m_image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return m_image;
}

} // namespace dravik
