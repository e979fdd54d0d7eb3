#pragma once

#include <QtGlobal>

#include <ibase.h>

namespace dravik {

class FirebirdClient;

// What the server tells of a prepared statement when asked
// (isc_dsql_sql_info). Failures throw with the server's message.
namespace StatementInfo {

// The kind of statement, one of the isc_info_sql_stmt_* values.
int type(const FirebirdClient &client, isc_stmt_handle *statement);
// Rows inserted, updated and deleted by the statement's last execution.
qint64 rowsAffected(const FirebirdClient &client, isc_stmt_handle *statement);

} // namespace StatementInfo

} // namespace dravik
