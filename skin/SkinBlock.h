#pragma once

#include "skin/SkinFiles.h"

#include <optional>

namespace dravik {

// The layout of a compressed stored skin: qCompress() (a 4-byte big-endian
// uncompressed length, then a zlib stream) of a sequence of entries
//     [name length: quint32 big-endian][name: UTF-8]
//     [data length: quint32 big-endian][data]
// one per file, the pictures first in name order and the skin's description
// last. The packer that builds the block at build time and the reader share
// this code, so the two cannot drift apart.

// Packs `files`, putting `descriptionName` last.
QByteArray packSkinBlock(const SkinFiles &files, const QString &descriptionName);

// The files of a block; nothing when it is not a well-formed block.
std::optional<SkinFiles> unpackSkinBlock(const QByteArray &block);

} // namespace dravik
