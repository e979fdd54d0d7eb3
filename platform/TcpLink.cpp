#include "platform/TcpLink.h"

#include <QDir>
#include <QHash>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace dravik {

namespace {

// The kernel's TCP states, as sock_diag numbers them.
enum TcpState : unsigned char {
    TimeWait = 6,
    Close = 7,
    CloseWait = 8,
    LastAck = 9,
    Closing = 11,
};

// The sockets this process holds open, by inode, with a descriptor of each.
QHash<ino_t, int> openSockets()
{
    QHash<ino_t, int> sockets;
    const QString fds = QStringLiteral("/proc/self/fd");
    for (const QString &name : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const int fd = name.toInt(&isNumber);
        struct stat status {};
        if (isNumber && ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode))
            sockets.insert(status.st_ino, fd);
    }
    return sockets;
}

// The two ends of the connected TCP socket `fd` is; false for any other.
bool tcpEnds(int fd, sockaddr_storage &localEnd, sockaddr_storage &remoteEnd)
{
    int protocol = 0;
    socklen_t length = sizeof protocol;
    if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &length) != 0 || protocol != IPPROTO_TCP)
        return false;
    length = sizeof localEnd;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&localEnd), &length) != 0)
        return false;
    length = sizeof remoteEnd;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&remoteEnd), &length) != 0)
        return false;
    return localEnd.ss_family == AF_INET || localEnd.ss_family == AF_INET6;
}

// Writes `end`'s address and port into sock_diag's form of them.
void writeEnd(const sockaddr_storage &end, __be16 &port, __be32 (&address)[4])
{
    if (end.ss_family == AF_INET) {
        const auto &ipv4 = reinterpret_cast<const sockaddr_in &>(end);
        port = ipv4.sin_port;
        std::memcpy(address, &ipv4.sin_addr, sizeof ipv4.sin_addr);
    } else {
        const auto &ipv6 = reinterpret_cast<const sockaddr_in6 &>(end);
        port = ipv6.sin6_port;
        std::memcpy(address, &ipv6.sin6_addr, sizeof ipv6.sin6_addr);
    }
}

// A socket of its own for one question to the kernel, closed when it goes.
class DiagSocket {
public:
    DiagSocket() : m_fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {}
    ~DiagSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DiagSocket(const DiagSocket &) = delete;
    DiagSocket &operator=(const DiagSocket &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

TcpLink::TcpLink(const sockaddr_storage &localEnd, const sockaddr_storage &remoteEnd, ino_t inode)
    : m_localEnd(localEnd), m_remoteEnd(remoteEnd), m_inode(inode)
{
}

std::optional<TcpLink> TcpLink::madeBy(const std::function<void()> &open)
{
    const QHash<ino_t, int> before = openSockets();
    open();
    std::optional<TcpLink> link;
    const QHash<ino_t, int> after = openSockets();
    for (auto socket = after.cbegin(); socket != after.cend(); ++socket) {
        sockaddr_storage localEnd{}, remoteEnd{};
        if (before.contains(socket.key()) || !tcpEnds(socket.value(), localEnd, remoteEnd))
            continue;
        if (link)
            return std::nullopt;
        link = TcpLink(localEnd, remoteEnd, socket.key());
    }
    return link;
}

bool TcpLink::settled() const
{
    const DiagSocket diag;
    if (diag.fd() < 0)
        return true;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } question{};
    question.header.nlmsg_len = sizeof question;
    question.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    question.header.nlmsg_flags = NLM_F_REQUEST;
    question.request.sdiag_family = static_cast<__u8>(m_localEnd.ss_family);
    question.request.sdiag_protocol = IPPROTO_TCP;
    question.request.idiag_states = ~0U;
    // Asked for by both ends, the kernel answers for that one connection.
    writeEnd(m_localEnd, question.request.id.idiag_sport, question.request.id.idiag_src);
    writeEnd(m_remoteEnd, question.request.id.idiag_dport, question.request.id.idiag_dst);
    question.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    question.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    if (::send(diag.fd(), &question, sizeof question, 0) != static_cast<ssize_t>(sizeof question))
        return true;

    alignas(nlmsghdr) char answer[1024];
    const ssize_t length = ::recv(diag.fd(), answer, sizeof answer, 0);
    constexpr size_t headerLength = NLMSG_ALIGN(sizeof(nlmsghdr));
    const auto *reply = reinterpret_cast<const nlmsghdr *>(answer);
    // No such connection (an error answer, ENOENT), or any other refusal to
    // say.
    if (length < static_cast<ssize_t>(headerLength + sizeof(inet_diag_msg)) ||
        reply->nlmsg_type != SOCK_DIAG_BY_FAMILY || reply->nlmsg_len < headerLength + sizeof(inet_diag_msg))
        return true;
    const auto *connection = reinterpret_cast<const inet_diag_msg *>(answer + headerLength);
    // The same two ends with another socket are a later connection.
    if (connection->idiag_inode != 0 && connection->idiag_inode != m_inode)
        return true;
    switch (connection->idiag_state) {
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

} // namespace dravik
