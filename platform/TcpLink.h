#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

namespace dravik {

// One TCP connection of this process, known by its two ends as the kernel
// lists them (/proc/net/tcp and tcp6). The kernel keeps a connection there
// after its socket was closed for as long as it still tries to deliver what
// was sent on it, so the list tells whether a request sent before a link
// was lost can still reach the other end.
class TcpLink {
public:
    // The one TCP connection `open` made; none when it made none, or when
    // another new one (another thread's) could be it.
    static std::optional<TcpLink> madeBy(const std::function<void()> &open);

    // True once nothing sent on it can still be acted on at the other end:
    // the kernel let the connection go (delivered and closed, reset, or
    // given up), or the other end closed its side and reads no more. While
    // a request waits to be sent again, or sits unanswered at the other
    // end, it is not settled.
    bool settled() const;

private:
    TcpLink(QByteArray localEnd, QByteArray remoteEnd, QByteArray inode);

    // As the kernel's list writes them ("0100007F:0BEA").
    QByteArray m_localEnd;
    QByteArray m_remoteEnd;
    // The socket's, while this process holds it open; the list shows 0 once
    // it was closed.
    QByteArray m_inode;
};

} // namespace dravik
