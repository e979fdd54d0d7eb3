#pragma once

#include <ibase.h>

namespace dravik {

class Attachment;

struct TransactionOptions {
    // ReadCommitted sees what others committed up to each statement (the
    // latest committed version of a row, without waiting for a writer);
    // Snapshot sees the database as it was when the transaction started.
    enum class Isolation { ReadCommitted, Snapshot } isolation = Isolation::ReadCommitted;
    // On a lock conflict wait for the other transaction to finish, or fail
    // at once.
    bool waitOnLocks = true;
    bool readOnly = false;
};

// A database transaction, started on construction. Unless it was committed,
// it is rolled back when the object dies, so no error path can leave changes
// half made.
class Transaction {
public:
    Transaction(Attachment &attachment, const TransactionOptions &options);
    // Rolls back if still active; a failure (the connection gone) is swallowed.
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Makes the changes permanent and visible to others, and ends the
    // transaction.
    void commit();
    // Makes the changes permanent and visible to others; the transaction
    // stays active, with its open cursors.
    void commitRetaining();
    // Undoes the changes and ends the transaction.
    void rollback();
    // Started, and neither committed nor rolled back since.
    bool active() const noexcept { return m_handle != 0; }

    // The handle the client library's calls take; 0 once ended.
    isc_tr_handle *handle() noexcept { return &m_handle; }

private:
    Attachment &m_attachment;
    isc_tr_handle m_handle = 0;
};

} // namespace dravik
