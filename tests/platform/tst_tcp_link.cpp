// A TCP connection of this process as the kernel reports it: found when
// one was made, and settled once nothing sent on it can still be acted on
// at the other end, over IPv4 and IPv6 loopback.

#include "platform/TcpLink.h"

#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

using namespace dravik;

namespace {

// A file descriptor closed when it goes (unless closed before).
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }
    void reset(int fd)
    {
        close();
        m_fd = fd;
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }

private:
    int m_fd;
};

// A listening socket on loopback, on a port the kernel picks.
class Listener {
public:
    explicit Listener(int family) : m_family(family), m_socket(::socket(family, SOCK_STREAM, 0))
    {
        sockaddr_storage address = loopback(0);
        if (::bind(m_socket.fd(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_socket.fd(), 4) != 0)
            qFatal("cannot listen on loopback: %s", std::strerror(errno));
        socklen_t length = sizeof address;
        ::getsockname(m_socket.fd(), reinterpret_cast<sockaddr *>(&address), &length);
        m_port = family == AF_INET ? reinterpret_cast<sockaddr_in &>(address).sin_port
                                   : reinterpret_cast<sockaddr_in6 &>(address).sin6_port;
    }

    // A connection from this process to the listener.
    int connectTo() const
    {
        const int fd = ::socket(m_family, SOCK_STREAM, 0);
        sockaddr_storage address = loopback(m_port);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            qFatal("cannot connect on loopback: %s", std::strerror(errno));
        return fd;
    }
    int accept() const { return ::accept(m_socket.fd(), nullptr, nullptr); }

private:
    sockaddr_storage loopback(in_port_t port) const
    {
        sockaddr_storage address{};
        if (m_family == AF_INET) {
            auto &ipv4 = reinterpret_cast<sockaddr_in &>(address);
            ipv4.sin_family = AF_INET;
            ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ipv4.sin_port = port;
        } else {
            auto &ipv6 = reinterpret_cast<sockaddr_in6 &>(address);
            ipv6.sin6_family = AF_INET6;
            ipv6.sin6_addr = in6addr_loopback;
            ipv6.sin6_port = port;
        }
        return address;
    }

    int m_family;
    Descriptor m_socket;
    in_port_t m_port = 0;
};

} // namespace

class TcpLinkTest : public QObject {
    Q_OBJECT

private slots:
    void nothingMadeIsNoLink()
    {
        QVERIFY(!TcpLink::madeBy([] {}));
        // Two new connections at once: either could be the one meant.
        const Listener listener(AF_INET);
        Descriptor first, second;
        QVERIFY(!TcpLink::madeBy([&] {
                     first.reset(listener.connectTo());
                     second.reset(listener.connectTo());
                 }).has_value());
    }

    // Which ends are closed, and whether the link then counts as settled:
    // while this end alone closed, the other end has not finished reading
    // (a server still busy with a request); once the other end closed its
    // side, it reads no more.
    void settledOnceTheOtherEndClosed_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("closeHere");
        QTest::addColumn<bool>("closeThere");
        QTest::addColumn<bool>("settled");
        for (const auto &[name, family] : {std::pair{"IPv4", AF_INET}, std::pair{"IPv6", AF_INET6}}) {
            QTest::addRow("%s, open", name) << family << false << false << false;
            QTest::addRow("%s, closed here", name) << family << true << false << false;
            QTest::addRow("%s, closed there", name) << family << false << true << true;
            QTest::addRow("%s, closed both ends", name) << family << true << true << true;
        }
    }
    void settledOnceTheOtherEndClosed()
    {
        QFETCH(int, family);
        QFETCH(bool, closeHere);
        QFETCH(bool, closeThere);
        QFETCH(bool, settled);
        const Listener listener(family);
        Descriptor here;
        const std::optional<TcpLink> link = TcpLink::madeBy([&] { here.reset(listener.connectTo()); });
        QVERIFY(link);
        Descriptor there(listener.accept());
        QVERIFY(!link->settled());
        if (closeHere)
            here.close();
        if (closeThere)
            there.close();
        // The kernel's handshake of the closing takes a moment.
        QTRY_COMPARE(link->settled(), settled);
        if (!settled) {
            QTest::qWait(100);
            QVERIFY(!link->settled());
        }
    }
};

QTEST_GUILESS_MAIN(TcpLinkTest)
#include "tst_tcp_link.moc"
