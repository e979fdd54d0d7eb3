#pragma once

#include <QByteArray>

#include <ibase.h>

#include <memory>

namespace dravik {
class FirebirdClient;
}

namespace dravik::bench {

// The limit the window is measured against: the client library called
// directly, doing only what the same work needs and nothing the window adds
// (no settings, no cache, no widgets). Failures end the benchmark.
class RawFirebird {
public:
    RawFirebird(const QByteArray &database, const QByteArray &user, const QByteArray &password, const QByteArray &role);
    // Attached as the window attaches with the benchmark's connection
    // settings: BENCH_DATABASE, SYSDBA with BENCH_PASSWORD, and the role the
    // shipped settings name, which the server looks up on every attach.
    static RawFirebird asTheWindow();
    ~RawFirebird();

    RawFirebird(const RawFirebird &) = delete;
    RawFirebird &operator=(const RawFirebird &) = delete;

    // Reads every row of `sql` in a read-only read-committed transaction,
    // every column as text, testing each value for null and touching its
    // bytes; returns the bytes of the non-null values.
    qint64 fetchAll(const QByteArray &sql);

    // Prepares once what save() runs: the lookup and `insert`; an insert
    // compiled anew runs `insertReturning`, which gives back six columns.
    void prepareSave(const QByteArray &lookup, const QByteArray &insert, const QByteArray &insertReturning);
    // How save() runs its insert: the statement prepared once, or its text
    // compiled anew in the same request that runs it (isc_dsql_exec_immed2),
    // with the row it gives back, as the window does so that the table's
    // triggers of the moment apply.
    enum class Insert { PreparedOnce, CompiledAnew };
    // One saved row: in one transaction, the lookup with the row's three key
    // values (its row read), the insert of the same three values, the commit.
    void save(const QByteArray &yy, const QByteArray &mm, const QByteArray &word, Insert how);

    // Runs `sql` (no parameters, no rows) in a write transaction of its own
    // and commits.
    void run(const QByteArray &sql);

private:
    void check(const char *what);
    isc_tr_handle startTransaction(bool readOnly);

    std::shared_ptr<FirebirdClient> m_client;
    ISC_STATUS_ARRAY m_status = {};
    isc_db_handle m_database = 0;
    isc_stmt_handle m_lookup = 0;
    isc_stmt_handle m_insert = 0;
    QByteArray m_insertText;
};

} // namespace dravik::bench
