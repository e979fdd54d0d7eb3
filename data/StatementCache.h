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
// used longest ago. Whoever owns it clears it before the attachment goes.
// All its statements are of one attachment: asked for a statement of
// another, it lets go of those it held first.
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
    Attachment *m_attachment = nullptr;
    // Most recently used last.
    std::vector<std::pair<QByteArray, std::unique_ptr<Statement>>> m_statements;
};

} // namespace dravik
