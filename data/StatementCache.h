#pragma once

#include <QByteArray>

#include <memory>
#include <utility>
#include <vector>

namespace dravik {

class Attachment;
class Statement;
class Transaction;

// Statements prepared on one attachment, kept by their text for the next
// time the same text runs, so that a statement run again costs only its
// execution. It holds at most `capacity` of them, letting go of the one
// used longest ago. All its statements are of one attachment: whoever owns
// it clears it before that attachment goes, and before asking for
// statements of another.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity);
    ~StatementCache();

    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement for `sql`, prepared in `transaction` when the cache does
    // not hold it yet; throws DravikError with the server's message.
    Statement &prepared(Attachment &attachment, Transaction &transaction, const QByteArray &sql);
    // Frees every statement held; a failure (the connection gone) is
    // swallowed.
    void clear() noexcept;

private:
    const std::size_t m_capacity;
    // Most recently used last.
    std::vector<std::pair<QByteArray, std::unique_ptr<Statement>>> m_statements;
};

} // namespace dravik
