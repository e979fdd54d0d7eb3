#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <functional>
#include <optional>

namespace dravik {

// One TCP connection of this process, known by its two ends. The kernel
// keeps a connection after its socket was closed for as long as it still
// tries to deliver what was sent on it, and answers for it by those ends
// (sock_diag over netlink), so it tells whether a request sent before a
// link was lost can still reach the other end.
class TcpLink {
public:
    // The one TCP connection `open` made; none when it made none, or when
    // another new one (another thread's) could be it.
    static std::optional<TcpLink> madeBy(const std::function<void()> &open);

    // True once nothing sent on it can still be acted on at the other end:
    // the kernel let the connection go (delivered and closed, reset, or
    // given up), or the other end closed its side and reads no more. While
    // a request waits to be sent again, or sits unanswered at the other
    // end, it is not settled. When the kernel cannot be asked, it counts as
    // settled: nothing is waited for that nobody can see.
    bool settled() const;

private:
    TcpLink(const sockaddr_storage &localEnd, const sockaddr_storage &remoteEnd, ino_t inode);

    sockaddr_storage m_localEnd;
    sockaddr_storage m_remoteEnd;
    // The socket's, while this process holds it open; the kernel reports 0
    // once it was closed.
    ino_t m_inode;
};

} // namespace dravik
