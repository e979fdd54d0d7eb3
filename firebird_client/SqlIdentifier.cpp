/*
 * Decides from the characters of a name alone whether it can stand bare or must be quoted.
 */
#include "firebird_client/SqlIdentifier.h"

namespace dravik {

namespace {

bool isPlainIdentifier(const QByteArray &name)
{
    // The empty test comes first because front() needs at least one character.
    if (name.isEmpty() || name.front() < 'A' || name.front() > 'Z')
        return false;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

QByteArray sqlIdentifier(const QByteArray &name)
{
    if (isPlainIdentifier(name))
        return name;
    QByteArray quoted = name;
    // For example, A"b comes out as "A""b".
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

} // namespace dravik
