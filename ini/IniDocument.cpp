#include "ini/IniDocument.h"

#include <QStringView>

namespace dravik {

namespace {

bool isComment(QStringView line) { return line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')); }

// "[name]" opens a section. The name runs to the last ']' so that a name may
// itself hold brackets; text after it is ignored. A '[' line without any ']'
// is not a header.
bool parseHeader(QStringView line, QString &name)
{
    if (!line.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
    if (close < 1)
        return false;
    name = line.mid(1, close - 1).trimmed().toString();
    return true;
}

bool containsKey(const QList<IniDocument::Entry> &entries, const QString &key)
{
    for (const auto &entry : entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

IniDocument IniDocument::parse(const QByteArray &text)
{
    QByteArrayView bytes(text);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QString decoded = QString::fromUtf8(bytes);

    IniDocument document;
    // Where the current section's keys go. A repeated section header sends
    // its keys to the first section of that name, where only keys not seen
    // before are added: every key keeps its first value in the file.
    qsizetype current = -1;
    for (QStringView rawLine : QStringView(decoded).split(QLatin1Char('\n'))) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || isComment(line))
            continue;
        QString name;
        if (parseHeader(line, name)) {
            current = document.indexOfSection(name);
            if (current < 0) {
                document.m_sections.append(Section{name, {}});
                current = document.m_sections.size() - 1;
            }
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines before the first section and lines without '=' carry nothing.
        if (current < 0 || equals < 0)
            continue;
        QList<Entry> &entries = document.m_sections[current].entries;
        const QString key = line.left(equals).trimmed().toString();
        if (key.isEmpty() || containsKey(entries, key))
            continue;
        entries.append({key, line.mid(equals + 1).trimmed().toString()});
    }
    return document;
}

bool IniDocument::hasSection(const QString &section) const { return findSection(section) != nullptr; }

QList<IniDocument::Entry> IniDocument::section(const QString &section) const
{
    const Section *found = findSection(section);
    return found ? found->entries : QList<Entry>{};
}

QString IniDocument::value(const QString &section, const QString &key, const QString &fallback) const
{
    if (const Section *found = findSection(section)) {
        for (const auto &entry : found->entries) {
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return entry.second;
        }
    }
    return fallback;
}

const IniDocument::Section *IniDocument::findSection(const QString &name) const
{
    const qsizetype index = indexOfSection(name);
    return index < 0 ? nullptr : &m_sections[index];
}

qsizetype IniDocument::indexOfSection(const QString &name) const
{
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace dravik
