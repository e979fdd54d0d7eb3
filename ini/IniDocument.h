#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace dravik {

// An INI text as a user writes it by hand: "[Section]" lines open sections,
// "key = value" lines follow. Section and key names compare case-insensitively;
// names and values are trimmed; nothing else is interpreted (no lists, no
// escapes, no quotes). A UTF-8 byte order mark, CRLF line ends, blank lines and
// comment lines (first non-blank character ';' or '#') are accepted. When a key
// or a section appears twice, the first one counts, as with the Windows
// profile functions the files were first written for: a repeated section adds
// only the keys its first occurrence lacks, so every key keeps the first value
// the file gives it. A value is everything after the first '=' ("a=b=c" reads
// as key "a", value "b=c"), possibly empty. A section name runs from '[' to the
// last ']' on its line. Lines before the first section, lines without '=' and
// lines with an empty key are ignored. The text is decoded as UTF-8.
class IniDocument {
public:
    using Entry = std::pair<QString, QString>;

    static IniDocument parse(const QByteArray &text);

    bool hasSection(const QString &section) const;
    // The section's key = value lines in file order (keys as written, first
    // occurrence of each); empty when the section is missing.
    QList<Entry> section(const QString &section) const;
    // The first value of `key` in `section`, or `fallback` when absent.
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;

private:
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    const Section *findSection(const QString &name) const;
    qsizetype indexOfSection(const QString &name) const;

    QList<Section> m_sections;
};

} // namespace dravik
