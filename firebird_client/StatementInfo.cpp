/*
 * Asks the server about a prepared statement and decodes the answer. Each public method sends one
 * request item through ask(), then walks the returned buffer with forEachItem(), which passes
 * every item to a callback that picks out the wanted numbers. Server errors and truncated answers
 * both leave as exceptions.
 */
#include "firebird_client/StatementInfo.h"

#include "errors/Errors.h"
#include "firebird_client/FirebirdClient.h"
#include "firebird_client/FirebirdStatus.h"

#include <QByteArray>

namespace dravik {

namespace {

// Numbers in an info answer (lengths, counts, kinds) are unsigned and
// little-endian, as long as their length says.
qint64 readNumber(const char *bytes, int length)
{
    quint64 value = 0;
    // The bytes 2, 1 give 2 + 1 * 256 = 258. Going through unsigned char keeps a byte above 127
    // from being sign-extended over the higher bits.
    for (int i = 0; i < length && i < 8; ++i)
        value |= quint64(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<qint64>(value);
}

// Walks clusters of (item byte, two-byte length, value) until isc_info_end,
// handing each to `visit`.
template <typename Visit>
void forEachItem(const char *bytes, qsizetype size, Visit visit)
{
    qsizetype position = 0;
    // Three bytes must remain for the item and its length, so reading the length stays inside the
    // buffer.
    while (position + 3 <= size && bytes[position] != isc_info_end) {
        const char item = bytes[position];
        const int length = static_cast<int>(readNumber(bytes + position + 1, 2));
        // A length reaching past the buffer is refused before the visitor sees the value.
        if (item == isc_info_truncated || position + 3 + length > size)
            throw DravikError(QStringLiteral("Statement information truncated"));
        visit(item, bytes + position + 3, length);
        position += 3 + length;
    }
}

QByteArray ask(const FirebirdClient &client, isc_stmt_handle *statement, const QByteArray &sql, char item)
{
    const char items[] = {item};
    // Filled with the end marker, so that the walk stops after whatever the server wrote.
    QByteArray answer(128, isc_info_end);
    FirebirdStatus status(client);
    client.isc_dsql_sql_info(status.vector(), statement, sizeof items, items, static_cast<short>(answer.size()),
                             answer.data());
    status.check(sql);
    return answer;
}

} // namespace

int StatementInfo::type(const FirebirdClient &client, isc_stmt_handle *statement, const QByteArray &sql)
{
    const QByteArray answer = ask(client, statement, sql, isc_info_sql_stmt_type);
    // Stays 0 when the answer has no type item.
    int type = 0;
    forEachItem(answer.constData(), answer.size(), [&](char item, const char *value, int length) {
        if (item == isc_info_sql_stmt_type)
            type = static_cast<int>(readNumber(value, length));
    });
    return type;
}

qint64 StatementInfo::rowsAffected(const FirebirdClient &client, isc_stmt_handle *statement, const QByteArray &sql)
{
    const QByteArray answer = ask(client, statement, sql, isc_info_sql_records);
    qint64 rows = 0;
    forEachItem(answer.constData(), answer.size(), [&](char item, const char *records, int length) {
        if (item != isc_info_sql_records)
            return;
        // The value of the records item is itself a list of clusters, one per kind of count.
        // Updates of 3 and deletes of 2 add up to 5; other kinds, such as rows selected, are
        // passed over.
        forEachItem(records, length, [&](char count, const char *value, int valueLength) {
            if (count == isc_info_req_insert_count || count == isc_info_req_update_count ||
                count == isc_info_req_delete_count)
                rows += readNumber(value, valueLength);
        });
    });
    return rows;
}

} // namespace dravik
