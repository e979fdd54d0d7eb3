#pragma once

#include <QByteArray>
#include <QString>

namespace dravik {

// Turns a connection's bytes into the text a user reads and typed text back
// into bytes, for the connection's character set. Character set NONE (or
// none given) means the system's own code page, Big5 (code page 950).
class TextCodec {
public:
    // `characterSet` is the server's name for it ("NONE", "UTF8", "WIN1252",
    // "ISO8859_1", "BIG_5", ...). Throws DravikError when this system cannot
    // convert it.
    explicit TextCodec(const QByteArray &characterSet);

    // Bytes that are not valid in the character set show as U+FFFD.
    QString toText(const QByteArray &bytes) const;
    // Characters the character set cannot hold become "?", as the system's
    // code page conversions do.
    QByteArray fromText(const QString &text) const;
    // Whether the character set holds every character of `text`, so that
    // fromText() writes it as it is.
    bool holds(QStringView text) const;

private:
    // The name Qt's converters know the character set by.
    QByteArray m_converterName;
};

} // namespace dravik
