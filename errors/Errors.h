#pragma once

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

// Ends the operation in progress after the user has already been told why.
// Nothing ever shows it; it deliberately is not a DravikError so that no
// handler can mistake it for a failure to report.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace dravik
