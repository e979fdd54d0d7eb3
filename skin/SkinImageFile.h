#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace dravik {

// One picture file of a skin, decoded the first time something is drawn
// from it and kept decoded from then on. A window loads two skins and draws
// with one, and a skin has pictures (menus, hints, message icons) that only
// some windows ever show; none of those is decoded. Reading the file checks
// that it is a picture and learns its size, which is all that loading a
// skin needs to know of it.
class SkinImageFile {
public:
    // Throws DravikError naming `fileName` when `data` is not a picture.
    static std::shared_ptr<const SkinImageFile> read(const QString &fileName, QByteArray data);

    QSize size() const { return m_size; }
    // The picture, premultiplied ARGB; transparent where the file's data
    // turns out damaged past its header.
    const QImage &image() const;

private:
    SkinImageFile(QByteArray data, QByteArray format, QSize size);

    QByteArray m_data;
    QByteArray m_format;
    QSize m_size;
    mutable QImage m_image;
};

} // namespace dravik
