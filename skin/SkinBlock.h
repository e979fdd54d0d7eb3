#pragma once

#include "skin/SkinFiles.h"

#include <optional>

namespace dravik {

// The layout of a compressed stored skin: qCompress() (a 4-byte big-endian
// uncompressed length, then a zlib stream) of a QDataStream (format of Qt
// 6.0) holding the pictures, a QMap of file name to bytes, followed by the
// skin's description, its INI text, as bytes. The packer that builds the
// block at build time and the reader share this code, so the two cannot
// drift apart.

// Packs the pictures of `files`, then its description `descriptionName`.
QByteArray packSkinBlock(const SkinFiles &files, const QString &descriptionName);

// The files of a block, the description among them as `descriptionName`;
// nothing when it is not a well-formed block.
std::optional<SkinFiles> unpackSkinBlock(const QByteArray &block, const QString &descriptionName);

} // namespace dravik
