#pragma once

#include "ini/IniDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dravik::testing {

// What must hold for any text the settings reader is given, however broken:
// checked on the sections the real files use (and a few short names the
// random inputs are built from), since the reader does not list its sections.
class IniInvariants {
public:
    static QStringList probedSections()
    {
        return {QStringLiteral("Norvane"), QStringLiteral("Interbase"), QStringLiteral("General"), QStringLiteral("A"),
                QStringLiteral("")};
    }

    // Empty when every invariant holds for `text`; otherwise what broke.
    // `tail` is any other text: appended after `text`, it may add keys and
    // sections but never change a value `text` already gave (first
    // occurrence wins). `entriesChecked` counts the entries looked at.
    static QString violation(const QByteArray &text, const QByteArray &tail, qsizetype &entriesChecked)
    {
        const IniDocument document = IniDocument::parse(text);
        const IniDocument extended = IniDocument::parse(text + '\n' + tail);
        for (const QString &name : probedSections()) {
            const QList<IniDocument::Entry> entries = document.section(name);
            entriesChecked += entries.size();
            if (QString failure = sectionViolation(document, name, entries); !failure.isEmpty())
                return QStringLiteral("[%1]: %2").arg(name, failure);
            if (document.hasSection(name) && !extended.hasSection(name))
                return QStringLiteral("[%1] lost when text was appended").arg(name);
            if (extended.section(name).mid(0, entries.size()) != entries)
                return QStringLiteral("[%1]: appended text changed the entries read before it").arg(name);
        }
        return {};
    }

private:
    // ASCII letters swapped to the other case: the same name to the reader.
    static QString otherCase(const QString &name)
    {
        QString swapped = name;
        for (QChar &c : swapped) {
            if (c.unicode() < 128)
                c = c.isUpper() ? c.toLower() : c.toUpper();
        }
        return swapped;
    }

    static QString sectionViolation(const IniDocument &document, const QString &name,
                                    const QList<IniDocument::Entry> &entries)
    {
        const QString fallback = QStringLiteral("\x01fallback");
        if (!document.hasSection(name)) {
            if (!entries.isEmpty())
                return QStringLiteral("a missing section has entries");
            if (document.value(name, QStringLiteral("Database"), fallback) != fallback)
                return QStringLiteral("a missing section has a value");
            return {};
        }
        if (!document.hasSection(otherCase(name)) || document.section(otherCase(name)) != entries)
            return QStringLiteral("the name in another case reads differently");

        QByteArray rewritten = "[" + name.toUtf8() + "]\n";
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const auto &[key, value] = entries[i];
            if (key.isEmpty() || key != key.trimmed() || value != value.trimmed())
                return QStringLiteral("key \"%1\" or its value is empty or untrimmed").arg(key);
            if (key.contains(QLatin1Char('=')) || key.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\n')))
                return QStringLiteral("key \"%1\" holds '=' or a line end, or its value a line end").arg(key);
            if (document.value(name, key, fallback) != value || document.value(name, otherCase(key), fallback) != value)
                return QStringLiteral("value() of key \"%1\" is not its entry's value").arg(key);
            for (qsizetype j = 0; j < i; ++j) {
                if (entries[j].first.compare(key, Qt::CaseInsensitive) == 0)
                    return QStringLiteral("key \"%1\" listed twice").arg(key);
            }
            rewritten += key.toUtf8() + '=' + value.toUtf8() + '\n';
        }
        // Written back plainly, the section reads the same.
        if (IniDocument::parse(rewritten).section(name) != entries)
            return QStringLiteral("the entries written back read differently");
        return {};
    }
};

} // namespace dravik::testing
