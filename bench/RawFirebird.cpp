#include "RawFirebird.h"

#include "firebird_client/FirebirdClient.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace dravik::bench {

namespace {

// A descriptor with room for count columns or parameters. Its size depends on count, so it lives
// in a char vector, whose zero fill also clears the fields not set here. sqln tells the library
// how many sqlvar entries it may fill.
std::vector<char> descriptorArea(int count)
{
    std::vector<char> storage(XSQLDA_LENGTH(static_cast<std::size_t>(count)));
    auto *area = reinterpret_cast<XSQLDA *>(storage.data());
    area->version = SQLDA_VERSION1;
    area->sqln = static_cast<ISC_SHORT>(count);
    return storage;
}

XSQLDA *asArea(std::vector<char> &storage) { return reinterpret_cast<XSQLDA *>(storage.data()); }

// Appends one attach parameter as tag, length and bytes: the user SYSDBA becomes the tag, the byte
// 6 and six letters. The length is a single byte, so a value can hold at most 255 bytes.
void addItem(QByteArray &block, char item, const QByteArray &value)
{
    block += item;
    block += static_cast<char>(value.size());
    block += value;
}

} // namespace

RawFirebird::RawFirebird(const QByteArray &database, const QByteArray &user, const QByteArray &password,
                         const QByteArray &role)
    : m_client(FirebirdClient::load(QStringLiteral("libfbclient.so.2")))
{
    QByteArray dpb(1, static_cast<char>(isc_dpb_version1));
    addItem(dpb, isc_dpb_user_name, user);
    addItem(dpb, isc_dpb_password, password);
    addItem(dpb, isc_dpb_sql_role_name, role);
    m_client->isc_attach_database(m_status, 0, database.constData(), &m_database, static_cast<short>(dpb.size()),
                                  dpb.constData());
    check("attach");
}

RawFirebird RawFirebird::asTheWindow()
{
    return RawFirebird(qgetenv("BENCH_DATABASE"), "SYSDBA", qgetenv("BENCH_PASSWORD"), "RoleName");
}

// A zero handle means that prepareSave() has not filled it. The statements are dropped before the
// attachment they belong to goes away. No status is checked here, so a failing detach does not end
// the program.
RawFirebird::~RawFirebird()
{
    if (m_lookup)
        m_client->isc_dsql_free_statement(m_status, &m_lookup, DSQL_drop);
    if (m_insert)
        m_client->isc_dsql_free_statement(m_status, &m_insert, DSQL_drop);
    m_client->isc_detach_database(m_status, &m_database);
}

void RawFirebird::check(const char *what)
{
    // An error is a leading 1 followed by a nonzero code. Anything else passes, a vector holding
    // only warnings included.
    if (m_status[0] != 1 || m_status[1] == 0)
        return;
    char text[512];
    const ISC_STATUS *vector = m_status;
    std::fprintf(stderr, "raw client: %s failed:", what);
    while (m_client->fb_interpret(text, sizeof text, &vector) > 0)
        std::fprintf(stderr, " %s", text);
    std::fprintf(stderr, "\n");
    std::exit(3);
}

isc_tr_handle RawFirebird::startTransaction(bool readOnly)
{
    // With record versions a read takes the last committed version of a row instead of waiting for
    // an uncommitted one. The wait item makes a conflicting write block until the other
    // transaction ends.
    const char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
                        static_cast<char>(readOnly ? isc_tpb_read : isc_tpb_write)};
    isc_tr_handle transaction = 0;
    m_client->isc_start_transaction(m_status, &transaction, 1, &m_database, static_cast<unsigned short>(sizeof tpb),
                                    tpb);
    check("start transaction");
    return transaction;
}

qint64 RawFirebird::fetchAll(const QByteArray &sql)
{
    isc_tr_handle transaction = startTransaction(true);
    isc_stmt_handle statement = 0;
    m_client->isc_dsql_allocate_statement(m_status, &m_database, &statement);
    check("allocate");
    std::vector<char> columns = descriptorArea(16);
    m_client->isc_dsql_prepare(m_status, &transaction, &statement, 0, sql.constData(), 3, asArea(columns));
    check("prepare");

    // Every column as a variable-length string, as the window asks for it.
    XSQLDA *area = asArea(columns);
    std::vector<short> nulls(static_cast<std::size_t>(area->sqld));
    std::size_t length = 0;
    for (int i = 0; i < area->sqld; ++i)
        length += sizeof(ISC_USHORT) + static_cast<std::size_t>(area->sqlvar[i].sqllen) + 1;
    std::vector<char> buffer(length);
    std::size_t offset = 0;
    for (int i = 0; i < area->sqld; ++i) {
        XSQLVAR &column = area->sqlvar[i];
        column.sqltype = SQL_VARYING | 1;
        column.sqldata = buffer.data() + offset;
        column.sqlind = &nulls[static_cast<std::size_t>(i)];
        // Rounding down to an even offset keeps each length prefix aligned and still leaves room
        // for prefix and text: sqllen 4 gives 7, so 6 bytes, and sqllen 5 gives 8. The buffer was
        // sized from the unrounded sums, so the last column ends inside it.
        offset += (sizeof(ISC_USHORT) + static_cast<std::size_t>(column.sqllen) + 1) & ~std::size_t(1);
    }

    m_client->isc_dsql_execute2(m_status, &transaction, &statement, SQLDA_VERSION1, nullptr, nullptr);
    check("execute");
    qint64 bytes = 0;
    unsigned checksum = 0;
    // Fetch returns 0 for a row, 100 after the last one and an error code on failure. The loop
    // ends on both of the latter, and the check after it tells them apart.
    while (m_client->isc_dsql_fetch(m_status, &statement, SQLDA_VERSION1, area) == 0) {
        for (int i = 0; i < area->sqld; ++i) {
            const XSQLVAR &column = area->sqlvar[i];
            if (*column.sqlind < 0)
                continue;
            ISC_USHORT size;
            std::memcpy(&size, column.sqldata, sizeof size);
            bytes += size;
            if (size > 0)
                checksum += static_cast<unsigned char>(column.sqldata[sizeof size]);
        }
    }
    check("fetch");
    m_client->isc_dsql_free_statement(m_status, &statement, DSQL_drop);
    m_client->isc_commit_transaction(m_status, &transaction);
    check("commit");
    // Keeps the reads of the values from being optimised away.
    if (checksum == 0xFFFFFFFFu)
        std::fputc('\0', stderr);
    return bytes;
}

void RawFirebird::run(const QByteArray &sql)
{
    isc_tr_handle transaction = startTransaction(false);
    isc_stmt_handle statement = 0;
    m_client->isc_dsql_allocate_statement(m_status, &m_database, &statement);
    check("allocate");
    m_client->isc_dsql_prepare(m_status, &transaction, &statement, 0, sql.constData(), 3, nullptr);
    check("prepare");
    m_client->isc_dsql_execute2(m_status, &transaction, &statement, SQLDA_VERSION1, nullptr, nullptr);
    check("execute");
    m_client->isc_dsql_free_statement(m_status, &statement, DSQL_drop);
    m_client->isc_commit_transaction(m_status, &transaction);
    check("commit");
}

void RawFirebird::prepareSave(const QByteArray &lookup, const QByteArray &insert, const QByteArray &insertReturning)
{
    m_insertText = insertReturning;
    isc_tr_handle transaction = startTransaction(false);
    for (auto [statement, sql] : {std::pair{&m_lookup, &lookup}, std::pair{&m_insert, &insert}}) {
        m_client->isc_dsql_allocate_statement(m_status, &m_database, statement);
        check("allocate");
        std::vector<char> columns = descriptorArea(4);
        m_client->isc_dsql_prepare(m_status, &transaction, statement, 0, sql->constData(), 3, asArea(columns));
        check("prepare");
    }
    m_client->isc_commit_transaction(m_status, &transaction);
    check("commit");
}

void RawFirebird::save(const QByteArray &yy, const QByteArray &mm, const QByteArray &word, Insert how)
{
    std::vector<char> parameters = descriptorArea(3);
    XSQLDA *input = asArea(parameters);
    input->sqld = 3;
    const QByteArray *values[] = {&yy, &mm, &word};
    for (int i = 0; i < 3; ++i) {
        XSQLVAR &parameter = input->sqlvar[i];
        parameter.sqltype = SQL_TEXT;
        parameter.sqllen = static_cast<ISC_SHORT>(values[i]->size());
        parameter.sqldata = const_cast<char *>(values[i]->constData());
    }
    char found[2 + 4];
    short foundNull = 0;
    std::vector<char> output = descriptorArea(1);
    XSQLDA *row = asArea(output);
    row->sqld = 1;
    row->sqlvar[0].sqltype = SQL_VARYING | 1;
    row->sqlvar[0].sqllen = 4;
    row->sqlvar[0].sqldata = found;
    row->sqlvar[0].sqlind = &foundNull;

    isc_tr_handle transaction = startTransaction(false);
    m_client->isc_dsql_execute2(m_status, &transaction, &m_lookup, SQLDA_VERSION1, input, nullptr);
    check("lookup");
    const ISC_STATUS fetched = m_client->isc_dsql_fetch(m_status, &m_lookup, SQLDA_VERSION1, row);
    check("lookup fetch");
    if (fetched == 0) {
        std::fprintf(stderr, "raw client: the saved row already exists\n");
        std::exit(3);
    }
    m_client->isc_dsql_free_statement(m_status, &m_lookup, DSQL_close);
    check("close");
    if (how == Insert::PreparedOnce) {
        m_client->isc_dsql_execute2(m_status, &transaction, &m_insert, SQLDA_VERSION1, input, nullptr);
    } else {
        constexpr int storedColumns = 6;
        std::vector<char> storedArea = descriptorArea(storedColumns);
        XSQLDA *stored = asArea(storedArea);
        stored->sqld = storedColumns;
        char storedValues[storedColumns][2 + 16];
        short nulls[storedColumns] = {};
        for (int i = 0; i < storedColumns; ++i) {
            stored->sqlvar[i].sqltype = SQL_VARYING | 1;
            stored->sqlvar[i].sqllen = 16;
            stored->sqlvar[i].sqldata = storedValues[i];
            stored->sqlvar[i].sqlind = &nulls[i];
        }
        m_client->isc_dsql_exec_immed2(m_status, &m_database, &transaction, 0, m_insertText.constData(), 3, input,
                                       stored);
    }
    check("insert");
    m_client->isc_commit_transaction(m_status, &transaction);
    check("commit");
}

} // namespace dravik::bench
