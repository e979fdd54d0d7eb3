#pragma once

#include <QStringList>

#include <memory>

namespace dravik {

class TSQLConnection;

// The source query of the invoice track window's table, one line an entry.
QStringList trackQuery();

// The invoice track window's connection as it ships. Opening replaces the
// parameters with the settings file's section "Norvane"; the driver names
// come from the driver settings file. Its login, and the read of the table
// after it, are begun as it is made: they run on the connection's thread
// while the window is built (and while the application object is created,
// when this is made before it: it needs none), and the connection opens
// once the window's components are built.
class NorvaneConnection {
public:
    NorvaneConnection();
    ~NorvaneConnection();
    NorvaneConnection(NorvaneConnection &&other) noexcept;
    NorvaneConnection(const NorvaneConnection &) = delete;
    NorvaneConnection &operator=(const NorvaneConnection &) = delete;
    NorvaneConnection &operator=(NorvaneConnection &&) = delete;

    // The connection, for the window to own; null once taken.
    std::unique_ptr<TSQLConnection> take();

private:
    std::unique_ptr<TSQLConnection> m_connection;
};

} // namespace dravik
