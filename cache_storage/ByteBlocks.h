#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace dravik {

// Bytes kept in a few large blocks. Bytes once written never move: when the
// last block lacks room for the next piece it is left as it is and a new
// block begun, so appending never copies what is already there. A piece
// never straddles two blocks; one larger than a block gets a block of its
// own.
class ByteBlocks {
public:
    // Where a piece lies.
    struct Place {
        quint32 block = 0;
        quint32 offset = 0;
    };
    // Room just made for a piece: where it lies, and where to write it (only
    // until the blocks next change).
    struct Room {
        Place place;
        char *bytes;
    };

    // Large enough that a million short rows take a few hundred blocks,
    // small enough that the last block's unused room does not matter.
    static constexpr qsizetype defaultBlockSize = 64 * 1024;

    explicit ByteBlocks(qsizetype blockSize = defaultBlockSize) : m_blockSize(blockSize) {}

    // Makes room for `size` bytes after everything written so far.
    Room append(qsizetype size);
    // The bytes of the piece at `place`.
    const char *at(Place place) const;

private:
    qsizetype m_blockSize;
    QList<QByteArray> m_blocks;
};

} // namespace dravik
