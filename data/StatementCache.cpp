/*
 * Keeps prepared statements in a vector ordered by use, so that position alone tells which one to
 * drop.
 */
#include "data/StatementCache.h"

#include "firebird_client/Statement.h"

#include <algorithm>

namespace dravik {

// A capacity of 0 becomes 1, as prepared() would otherwise erase from an empty vector.
StatementCache::StatementCache(std::size_t capacity) : m_capacity(std::max<std::size_t>(capacity, 1)) {}

StatementCache::~StatementCache() = default;

Statement &StatementCache::prepared(Attachment &attachment, Transaction &transaction, const QByteArray &sql)
{
    const auto held =
        std::find_if(m_statements.begin(), m_statements.end(), [&](const auto &entry) { return entry.first == sql; });
    if (held != m_statements.end()) {
        // Moves the hit to the back and keeps the others in order: asking for A in A, B, C leaves
        // B, C, A.
        std::rotate(held, held + 1, m_statements.end());
        return *m_statements.back().second;
    }
    // Prepared before anything is dropped, so a failure leaves the cache as it was.
    auto statement = std::make_unique<Statement>(attachment, transaction, sql);
    if (m_statements.size() == m_capacity)
        m_statements.erase(m_statements.begin());
    m_statements.emplace_back(sql, std::move(statement));
    return *m_statements.back().second;
}

void StatementCache::clear() noexcept { m_statements.clear(); }

} // namespace dravik
