#include "platform/TcpLink.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>

#include <unistd.h>

namespace dravik {

namespace {

// A line of /proc/net/tcp or tcp6: "sl local remote st tx:rx tr:when retr
// uid timeout inode …".
struct ListedConnection {
    QByteArray localEnd;
    QByteArray remoteEnd;
    int state = 0;
    QByteArray inode;
};

// The kernel's TCP states, as the list numbers them.
enum TcpState {
    Established = 0x01,
    TimeWait = 0x06,
    Close = 0x07,
    CloseWait = 0x08,
    LastAck = 0x09,
    Closing = 0x0B,
};

QList<ListedConnection> listedConnections()
{
    QList<ListedConnection> connections;
    for (const char *path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile list(QString::fromLatin1(path));
        // A kernel without IPv6 has no tcp6.
        if (!list.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = list.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
            if (fields.size() < 10)
                continue;
            bool isNumber = false;
            const int state = fields.at(3).toInt(&isNumber, 16);
            if (isNumber)
                connections.append({fields.at(1), fields.at(2), state, fields.at(9)});
        }
    }
    return connections;
}

// The inodes of the sockets this process holds open ("socket:[123]").
QSet<QByteArray> openSocketInodes()
{
    QSet<QByteArray> inodes;
    const QString fds = QStringLiteral("/proc/self/fd");
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64];
        const QByteArray path = QFile::encodeName(fds + QLatin1Char('/') + fd);
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length <= 0)
            continue;
        const QByteArray link(target, length);
        if (link.startsWith("socket:[") && link.endsWith(']'))
            inodes.insert(link.mid(8, link.size() - 9));
    }
    return inodes;
}

} // namespace

TcpLink::TcpLink(QByteArray localEnd, QByteArray remoteEnd, QByteArray inode)
    : m_localEnd(std::move(localEnd)), m_remoteEnd(std::move(remoteEnd)), m_inode(std::move(inode))
{
}

std::optional<TcpLink> TcpLink::madeBy(const std::function<void()> &open)
{
    const QSet<QByteArray> before = openSocketInodes();
    open();
    const QSet<QByteArray> made = openSocketInodes() - before;
    if (made.isEmpty())
        return std::nullopt;
    std::optional<TcpLink> link;
    for (const ListedConnection &connection : listedConnections()) {
        if (connection.state != Established || !made.contains(connection.inode))
            continue;
        if (link)
            return std::nullopt;
        link = TcpLink(connection.localEnd, connection.remoteEnd, connection.inode);
    }
    return link;
}

bool TcpLink::settled() const
{
    for (const ListedConnection &connection : listedConnections()) {
        // The same two ends with another socket are a later connection.
        if (connection.localEnd != m_localEnd || connection.remoteEnd != m_remoteEnd ||
            (connection.inode != m_inode && connection.inode != "0"))
            continue;
        switch (connection.state) {
        case TimeWait:
        case Close:
        case CloseWait:
        case LastAck:
        case Closing:
            return true;
        default:
            return false;
        }
    }
    return true;
}

} // namespace dravik
