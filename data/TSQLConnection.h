#pragma once

#include "data/ConnectionOptions.h"
#include "data/ParamList.h"
#include "firebird_client/Transaction.h"

#include <QObject>
#include <QString>

#include <memory>

namespace dravik {

class Attachment;
class FirebirdClient;

// A database connection component. Its parameters come from the section
// named after the connection in the connection settings file, read the first
// time it opens; the driver section of the driver settings file names the
// client library, which is loaded by that name when it opens. There is no
// login prompt (user name and password are parameters), and once open the
// connection stays open until it is closed or destroyed.
class TSQLConnection : public QObject {
    Q_OBJECT
public:
    explicit TSQLConnection(QObject *owner);
    ~TSQLConnection() override;

    void setConnectionName(const QString &name) { m_connectionName = name; }
    const QString &connectionName() const { return m_connectionName; }
    // Design-time driver settings; opening replaces them with the driver
    // settings file's.
    void setDriverName(const QString &name) { m_driverName = name; }
    const QString &driverName() const { return m_driverName; }
    void setLibraryName(const QString &name) { m_libraryName = name; }
    const QString &libraryName() const { return m_libraryName; }
    void setGetDriverFunc(const QString &name) { m_getDriverFunc = name; }
    const QString &getDriverFunc() const { return m_getDriverFunc; }
    void setVendorLib(const QString &name) { m_vendorLib = name; }
    const QString &vendorLib() const { return m_vendorLib; }
    void setLoadParamsOnConnect(bool load) { m_loadParamsOnConnect = load; }

    ParamList &params() { return m_params; }
    const ParamList &params() const { return m_params; }
    // The driver options the parameters set; valid once connected.
    const ConnectionOptions &options() const { return m_options; }

    // Opens the connection (nothing when it is open); throws DravikError
    // with the settings' or the server's message.
    void open();
    void close() noexcept;
    bool connected() const noexcept { return m_attachment != nullptr; }
    // The open attachment; throws DravikError when not connected.
    Attachment &attachment() const;

    // Starts the connection's one explicit transaction, read-write, with the
    // isolation and lock waiting of options(). Throws when one is active.
    void startTransaction();
    // Commits the explicit transaction and ends it (also when "CommitRetain"
    // makes it a retaining commit), so nothing counts it as active any more.
    // A commit that fails leaves it active, for the caller to roll back.
    void commit();
    // Undoes the explicit transaction and ends it; it counts as ended even
    // when the server could not be told.
    void rollback();
    // An explicitly started transaction is unfinished. Reads never count.
    bool inTransaction() const noexcept { return m_transaction && m_transaction->active(); }
    // The explicit transaction; throws DravikError when none is active.
    Transaction &transaction() const;

    // The connection's standing transaction for lookups, read-committed and
    // read-only, apart from the explicit one: started when first asked for
    // and kept until the connection closes, so a lookup costs no start and
    // end of a transaction of its own. The server starts such a transaction
    // as already committed, so holding it open holds back neither garbage
    // collection nor anyone's commit. It never counts as the explicit
    // transaction. Throws DravikError when not connected, or with the
    // server's message when it cannot be started.
    Transaction &readTransaction();

signals:
    // The attachment is about to go: whatever holds statements or
    // transactions on it closes them now.
    void closing();

private:
    TransactionOptions readOptions() const;
    void loadParams(const QString &connectionsFile);
    void loadDriverSettings(const QString &driversFile);

    QString m_connectionName;
    QString m_driverName;
    QString m_libraryName;
    QString m_getDriverFunc;
    QString m_vendorLib;
    bool m_loadParamsOnConnect = false;
    bool m_paramsLoaded = false;
    ParamList m_params;
    ConnectionOptions m_options;
    std::shared_ptr<FirebirdClient> m_client;
    std::unique_ptr<Attachment> m_attachment;
    // Declared after the attachment: an unfinished transaction rolls back
    // before the connection detaches.
    std::unique_ptr<Transaction> m_readTransaction;
    std::unique_ptr<Transaction> m_transaction;
};

} // namespace dravik
