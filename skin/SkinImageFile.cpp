#include "skin/SkinImageFile.h"

#include "errors/Errors.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <utility>

namespace dravik {

namespace {

// A reader of `format` by that format's own handler alone. Given no format,
// or one but free to look further, Qt asks every image format plugin
// whether it reads the data, which loads them all, each a library with the
// libraries it needs.
void readOnlyAs(QImageReader &reader, const QByteArray &format)
{
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
}

} // namespace

std::shared_ptr<const SkinImageFile> SkinImageFile::read(const QString &fileName, QByteArray data)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The suffix names the format; a picture it misnames is recognised by
    // its data.
    QImageReader reader(&buffer);
    readOnlyAs(reader, QFileInfo(fileName).suffix().toLower().toLatin1());
    QSize size = reader.canRead() ? reader.size() : QSize();
    QByteArray format = reader.format();
    if (!size.isValid()) {
        buffer.seek(0);
        QImageReader recogniser(&buffer);
        size = recogniser.canRead() ? recogniser.size() : QSize();
        format = recogniser.format();
    }
    if (!size.isValid() || size.isEmpty())
        throw DravikError(QStringLiteral("Skin picture \"%1\" cannot be read").arg(fileName));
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
    QBuffer buffer;
    buffer.setData(m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    readOnlyAs(reader, m_format);
    QImage decoded = reader.read();
    if (decoded.size() != m_size) {
        decoded = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
        decoded.fill(Qt::transparent);
    }
    m_image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return m_image;
}

} // namespace dravik
