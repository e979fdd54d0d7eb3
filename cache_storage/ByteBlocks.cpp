#include "cache_storage/ByteBlocks.h"

#include <algorithm>

namespace dravik {

ByteBlocks::Room ByteBlocks::append(qsizetype size)
{
    if (m_blocks.isEmpty() || m_blocks.last().capacity() - m_blocks.last().size() < size) {
        QByteArray block;
        block.reserve(std::max(m_blockSize, size));
        m_blocks.append(std::move(block));
    }
    QByteArray &block = m_blocks.last();
    const qsizetype offset = block.size();
    // Within the reserved capacity: the block's bytes stay where they are
    // (a block shared with a copy of these blocks is copied first).
    block.resize(offset + size);
    const Place place{static_cast<quint32>(m_blocks.size() - 1), static_cast<quint32>(offset)};
    return {place, block.data() + offset};
}

const char *ByteBlocks::at(Place place) const { return m_blocks.at(place.block).constData() + place.offset; }

} // namespace dravik
