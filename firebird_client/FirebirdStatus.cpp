#include "firebird_client/FirebirdStatus.h"

#include "firebird_client/FirebirdClient.h"
#include "errors/Errors.h"

#include <QStringList>

namespace dravik {

QString FirebirdStatus::message() const
{
    // fb_interpret walks the vector one message at a time, advancing the
    // pointer past the arguments of each.
    QStringList lines;
    const ISC_STATUS *cursor = m_vector;
    char line[1024];
    while (m_client.fb_interpret(line, sizeof line, &cursor) > 0)
        lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

void FirebirdStatus::check() const
{
    if (failed())
        throw DravikError(message());
}

} // namespace dravik
