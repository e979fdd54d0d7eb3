#include "firebird_client/FirebirdStatus.h"

#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/CharacterSetName.h"
#include "firebird_client/FirebirdClient.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace dravik {

namespace {

// What the client reports when the link to the server is gone: the network
// failed under a request (reading, writing, reaching the host), the
// connection was lost, or the server ended it (an administrator deleting it
// from the monitoring tables, the server shutting down).
constexpr ISC_STATUS linkGone[] = {
    isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost, isc_att_shutdown,
};

// A row refused for a key that stands already: by a unique index ("attempt
// to store duplicate value … in unique index"), or by a unique or primary
// key constraint. The name of the index or constraint follows the code.
constexpr ISC_STATUS keyTaken[] = {isc_no_dup, isc_unique_key_violation};

bool tellsOfLostLink(const QList<qint64> &codes)
{
    return std::any_of(codes.cbegin(), codes.cend(), [](qint64 code) {
        return std::find(std::begin(linkGone), std::end(linkGone), code) != std::end(linkGone);
    });
}

// `bytes` read with the converter `converterName` names, when it is one
// and reads them whole.
std::optional<QString> readWhole(const char *converterName, const QByteArray &bytes)
{
    QStringDecoder reader(converterName);
    if (!reader.isValid())
        return std::nullopt;
    QString text = reader.decode(bytes);
    if (reader.hasError())
        return std::nullopt;
    return text;
}

} // namespace

FirebirdStatus::FirebirdStatus(const Attachment &attachment)
    : m_client(attachment.client()), m_converterName(converterNameOf(attachment.characterSet()))
{
}

QString FirebirdStatus::message() const
{
    // fb_interpret walks the vector one message at a time, advancing the
    // pointer past the arguments of each.
    QByteArray lines;
    const ISC_STATUS *cursor = m_vector;
    char line[1024];
    while (m_client.fb_interpret(line, sizeof line, &cursor) > 0) {
        if (!lines.isEmpty())
            lines += '\n';
        lines += line;
    }
    if (!m_converterName.isEmpty()) {
        if (std::optional<QString> text = readWhole(m_converterName.constData(), lines))
            return *text;
    }
    if (std::optional<QString> text = readWhole("UTF-8", lines))
        return *text;
    if (std::optional<QString> text = readWhole("windows-950", lines))
        return *text;
    return QString::fromUtf8(lines);
}

QList<qint64> FirebirdStatus::errorCodes() const
{
    // Clusters of an argument kind and its value; a counted string has two
    // values. The warnings, if any, follow the errors.
    QList<qint64> codes;
    const ISC_STATUS *cursor = m_vector;
    const ISC_STATUS *end = m_vector + ISC_STATUS_LENGTH;
    while (cursor + 1 < end && *cursor != isc_arg_end && *cursor != isc_arg_warning) {
        const ISC_STATUS kind = *cursor;
        if (kind == isc_arg_gds)
            codes << cursor[1];
        cursor += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

std::optional<QByteArray> FirebirdStatus::duplicateKeyName() const
{
    // The name is the argument right after the code; the vector holds a
    // string by its address, a counted string by its length and address.
    const ISC_STATUS *cursor = m_vector;
    const ISC_STATUS *end = m_vector + ISC_STATUS_LENGTH;
    bool afterRefusal = false;
    while (cursor + 1 < end && *cursor != isc_arg_end && *cursor != isc_arg_warning) {
        const ISC_STATUS kind = *cursor;
        if (afterRefusal) {
            if (kind == isc_arg_string)
                return QByteArray(reinterpret_cast<const char *>(cursor[1]));
            if (kind == isc_arg_cstring && cursor + 2 < end)
                return QByteArray(reinterpret_cast<const char *>(cursor[2]), static_cast<qsizetype>(cursor[1]));
            return QByteArray();
        }
        afterRefusal =
            kind == isc_arg_gds && std::find(std::begin(keyTaken), std::end(keyTaken), cursor[1]) != std::end(keyTaken);
        cursor += kind == isc_arg_cstring ? 3 : 2;
    }
    if (afterRefusal)
        return QByteArray();
    return std::nullopt;
}

QByteArray FirebirdStatus::sqlState() const
{
    char state[6] = {};
    m_client.fb_sqlstate(state, m_vector);
    return QByteArray(state, static_cast<qsizetype>(qstrnlen(state, 5)));
}

void FirebirdStatus::check(const QByteArray &statement) const
{
    if (!failed())
        return;
    QList<qint64> codes = errorCodes();
    if (tellsOfLostLink(codes))
        throw ConnectionLost(message(), std::move(codes), sqlState(), statement);
    if (std::optional<QByteArray> keyName = duplicateKeyName())
        throw DuplicateKey(message(), std::move(codes), sqlState(), statement, *std::move(keyName));
    throw DatabaseError(message(), std::move(codes), sqlState(), statement);
}

} // namespace dravik
