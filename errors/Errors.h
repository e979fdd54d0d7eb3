#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>

namespace dravik {

// Every failure of the program is a DravikError whose text is the message the
// user reads, exactly as the program states it ("Missing Database property").
class DravikError : public std::exception {
public:
    explicit DravikError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A failure the database server or its client library reported. The message
// is the server's own text, as the user reads it; beside it the error as code
// reads it: the server's error codes (the first one names the failure, the
// others the details it gives), the SQLSTATE, and the text of the statement
// that failed (empty for a failure outside a statement, such as a login).
// The statement is its text as prepared, with parameter markers: values
// never travel in it, and a login's password never reaches an error.
class DatabaseError : public DravikError {
public:
    DatabaseError(QString message, QList<qint64> errorCodes, QByteArray sqlState, QByteArray statement)
        : DravikError(std::move(message)), m_errorCodes(std::move(errorCodes)), m_sqlState(std::move(sqlState)),
          m_statement(std::move(statement))
    {
    }

    // The first error code; 0 when the server gave none.
    qint64 errorCode() const noexcept { return m_errorCodes.value(0); }
    const QList<qint64> &errorCodes() const noexcept { return m_errorCodes; }
    // Five characters ("42S02"); empty when the server gave none.
    const QByteArray &sqlState() const noexcept { return m_sqlState; }
    const QByteArray &statement() const noexcept { return m_statement; }

private:
    QList<qint64> m_errorCodes;
    QByteArray m_sqlState;
    QByteArray m_statement;
};

// The link to the server is gone (the server stopped, the network failed, an
// administrator ended the connection): nothing more reaches the server on
// this connection. Unlike any other database error, whether the last request
// took effect is unknown: a commit whose answer was lost may have landed.
class ConnectionLost : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The link was lost after a send had asked the server to commit: the
// commit may have landed or not, and only the table can tell.
class CommitUnanswered : public ConnectionLost {
public:
    using ConnectionLost::ConnectionLost;
};

// A send whose commit went unanswered could not be looked up either (the
// server still out of reach): whether its changes landed is not known. Its
// source keeps it, to look it up the next time it reaches the server.
class SaveOutcomeUnknown : public DravikError {
public:
    using DravikError::DravikError;
};

// The server refused to store a row because a unique index, or a unique or
// primary key, already holds its key: keyName() is the name of that index or
// key as the server keeps it ("INV_WORD_YY_MM_INV_WORD"), so that whoever
// knows what the index means can tell the user.
class DuplicateKey : public DatabaseError {
public:
    DuplicateKey(QString message, QList<qint64> errorCodes, QByteArray sqlState, QByteArray statement,
                 QByteArray keyName)
        : DatabaseError(std::move(message), std::move(errorCodes), std::move(sqlState), std::move(statement)),
          m_keyName(std::move(keyName))
    {
    }

    const QByteArray &keyName() const noexcept { return m_keyName; }

private:
    QByteArray m_keyName;
};

// Ends the operation in progress after the user has already been told why.
// Nothing ever shows it; it deliberately is not a DravikError so that no
// handler can mistake it for a failure to report.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace dravik
