#include "data/SelectedTable.h"

#include "errors/Errors.h"

#include <optional>

namespace dravik {

namespace {

bool isWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool isWordPart(char c) { return isWordStart(c) || (c >= '0' && c <= '9') || c == '$'; }

// Walks statement text a token at a time, stepping over what can hold the
// word FROM without being the query's FROM: strings, quoted names, comments
// and parenthesised parts.
class SqlTokens {
public:
    explicit SqlTokens(const QByteArray &text) : m_text(text) {}

    // The next name at the top level, or nullopt at the end of the text.
    // `quoted` tells whether it was written in double quotes.
    std::optional<QByteArray> nextName(bool &quoted)
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\'') {
                skipQuoted('\'');
            } else if (c == '"') {
                const QByteArray name = skipQuoted('"');
                if (m_depth == 0) {
                    quoted = true;
                    return name;
                }
            } else if (m_text.mid(m_at, 2) == "--") {
                const qsizetype end = m_text.indexOf('\n', m_at);
                m_at = end < 0 ? m_text.size() : end + 1;
            } else if (m_text.mid(m_at, 2) == "/*") {
                const qsizetype end = m_text.indexOf("*/", m_at + 2);
                m_at = end < 0 ? m_text.size() : end + 2;
            } else if (isWordStart(c)) {
                const qsizetype start = m_at;
                while (m_at < m_text.size() && isWordPart(m_text[m_at]))
                    ++m_at;
                if (m_depth == 0) {
                    quoted = false;
                    return m_text.mid(start, m_at - start);
                }
            } else {
                if (c == '(')
                    ++m_depth;
                else if (c == ')' && m_depth > 0)
                    --m_depth;
                ++m_at;
            }
        }
        return std::nullopt;
    }

    // The text goes on with a parenthesis (after blanks): a derived table
    // where a name was expected.
    bool nextIsParenthesis() const
    {
        qsizetype at = m_at;
        while (at < m_text.size() && QByteArrayView(" \t\r\n").contains(m_text[at]))
            ++at;
        return at < m_text.size() && m_text[at] == '(';
    }

private:
    // Steps over a text in `quote` characters (a doubled one stands for
    // itself) and returns what it holds.
    QByteArray skipQuoted(char quote)
    {
        QByteArray inside;
        ++m_at;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c != quote) {
                inside += c;
            } else if (m_at < m_text.size() && m_text[m_at] == quote) {
                inside += quote;
                ++m_at;
            } else {
                break;
            }
        }
        return inside;
    }

    const QByteArray &m_text;
    qsizetype m_at = 0;
    int m_depth = 0;
};

} // namespace

QByteArray selectedTable(const QByteArray &selectText)
{
    SqlTokens tokens(selectText);
    bool quoted = false;
    while (const std::optional<QByteArray> name = tokens.nextName(quoted)) {
        if (quoted || name->compare("FROM", Qt::CaseInsensitive) != 0)
            continue;
        if (tokens.nextIsParenthesis())
            break;
        const std::optional<QByteArray> table = tokens.nextName(quoted);
        if (!table)
            break;
        return quoted ? *table : table->toUpper();
    }
    throw DravikError(QStringLiteral("Unable to find the table name in the command text"));
}

} // namespace dravik
