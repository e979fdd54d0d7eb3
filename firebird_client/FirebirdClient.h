#pragma once

#include <QLibrary>
#include <QString>

#include <ibase.h>

#include <memory>

namespace dravik {

// The database server's client library, loaded at run time by name so that
// the program never links against it and the installation chooses which
// library to use. The entry points below are resolved once, when the library
// is loaded, and stay valid for as long as this object lives; the library is
// never unloaded (the client starts threads of its own that must not lose
// their code).
class FirebirdClient {
public:
    // Loads `libraryName` and resolves every entry point below. A library that
    // cannot be loaded, or that lacks one of them, fails with
    // "Unable to Load <libraryName>". Loading and using the library leave the
    // process's handling of SIGINT and SIGTERM as the host had it.
    static std::shared_ptr<FirebirdClient> load(const QString &libraryName);

    FirebirdClient(const FirebirdClient &) = delete;
    FirebirdClient &operator=(const FirebirdClient &) = delete;

    // Named as the library names them, so that a call reads like the
    // library's own documentation.
    decltype(&::isc_attach_database) isc_attach_database = nullptr;
    decltype(&::isc_detach_database) isc_detach_database = nullptr;
    decltype(&::isc_database_info) isc_database_info = nullptr;
    decltype(&::isc_start_transaction) isc_start_transaction = nullptr;
    decltype(&::isc_commit_transaction) isc_commit_transaction = nullptr;
    decltype(&::isc_commit_retaining) isc_commit_retaining = nullptr;
    decltype(&::isc_rollback_transaction) isc_rollback_transaction = nullptr;
    decltype(&::isc_dsql_allocate_statement) isc_dsql_allocate_statement = nullptr;
    decltype(&::isc_dsql_prepare) isc_dsql_prepare = nullptr;
    decltype(&::isc_dsql_describe) isc_dsql_describe = nullptr;
    decltype(&::isc_dsql_describe_bind) isc_dsql_describe_bind = nullptr;
    decltype(&::isc_dsql_sql_info) isc_dsql_sql_info = nullptr;
    decltype(&::isc_dsql_execute2) isc_dsql_execute2 = nullptr;
    decltype(&::isc_dsql_exec_immed2) isc_dsql_exec_immed2 = nullptr;
    decltype(&::isc_dsql_fetch) isc_dsql_fetch = nullptr;
    decltype(&::isc_dsql_free_statement) isc_dsql_free_statement = nullptr;
    decltype(&::fb_interpret) fb_interpret = nullptr;
    decltype(&::fb_cancel_operation) fb_cancel_operation = nullptr;
    decltype(&::fb_sqlstate) fb_sqlstate = nullptr;

private:
    explicit FirebirdClient(const QString &libraryName);

    template <typename Function>
    void resolve(const char *symbol, Function &function);

    QString m_libraryName;
    QLibrary m_library;
};

} // namespace dravik
