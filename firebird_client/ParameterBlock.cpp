/*
 * Builds the block by appending to one byte string in call order; nothing is reordered or merged.
 */
#include "firebird_client/ParameterBlock.h"

#include "errors/Errors.h"

namespace dravik {

void ParameterBlock::add(char item) { m_bytes.append(item); }

void ParameterBlock::add(char item, const QByteArray &value, const char *what)
{
    // Tested before the first append, so a refused value leaves the block unchanged.
    if (value.size() > 255)
        throw DravikError(QStringLiteral("The %1 is longer than 255 bytes").arg(QLatin1String(what)));
    m_bytes.append(item);
    m_bytes.append(static_cast<char>(value.size()));
    m_bytes.append(value);
}

void ParameterBlock::add(char item, int value)
{
    m_bytes.append(item);
    m_bytes.append(char(4));
    // Lowest byte first: 258 is appended as 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.append(static_cast<char>((static_cast<unsigned>(value) >> shift) & 0xFF));
}

} // namespace dravik
