#include "data/TextCodec.h"

#include "errors/Errors.h"
#include "firebird_client/CharacterSetName.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace dravik {

namespace {

QByteArray converterName(const QByteArray &characterSet)
{
    // Without a character set the bytes are the system's own code page 950,
    // Windows' Big5; Qt's "cp950" is IBM's table of that number, which
    // lacks the euro sign and reads several other codes differently.
    const QByteArray name = converterNameOf(characterSet);
    return name.isEmpty() ? QByteArray("windows-950") : name;
}

// Qt's converters count the characters they fail on for good (resetting
// one included), and one that has been moved no longer counts them: each
// conversion below makes its own, in place.

// Reading, bytes that are no character come out as a NUL, and a leading
// byte order mark is the character it is.
constexpr auto reading = QStringConverter::Flag::ConvertInvalidToNull | QStringConverter::Flag::ConvertInitialBom;

// The bytes of `text` in the character set, or none when the set lacks a
// character of it.
std::optional<QByteArray> exactBytes(const QByteArray &converterName, QStringView text)
{
    // A lone half of a surrogate pair is no character; a converter would
    // hold it back for its other half, or drop it.
    if (!text.isValidUtf16())
        return std::nullopt;
    QStringEncoder writer(converterName.constData());
    QByteArray bytes = writer.encode(text);
    if (writer.hasError())
        return std::nullopt;
    return bytes;
}

// The text of `bytes`, which hold no NUL: every NUL the decoder gives out
// marks bytes it could not read.
QString readPiece(const QByteArray &converterName, QByteArrayView bytes)
{
    QStringDecoder reader(converterName.constData(), reading);
    QString text = reader.decode(bytes);
    // The decoder holds back a character the bytes end inside of, waiting
    // for the rest of it. A blank continues no character in any of these
    // sets: whatever else comes out with it, the bytes ended inside one.
    if (QString(reader.decode(QByteArrayView(" "))) != u" ")
        text += QChar(u'\0');
    if (reader.hasError())
        text.replace(QChar(u'\0'), QChar::ReplacementCharacter);
    return text;
}

// How many UTF-16 units the character at `at` takes.
qsizetype characterLength(QStringView text, qsizetype at)
{
    return text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

TextCodec::TextCodec(const QByteArray &characterSet) : m_converterName(converterName(characterSet))
{
    if (!QStringDecoder(m_converterName.constData(), reading).isValid() ||
        !QStringEncoder(m_converterName.constData()).isValid())
        throw DravikError(QStringLiteral("Unsupported character set '%1'").arg(QString::fromLatin1(characterSet)));
}

QString TextCodec::toText(const QByteArray &bytes) const
{
    // A NUL byte is NUL in every character set here and never part of
    // another character, so the text is read between them.
    QString text;
    text.reserve(bytes.size());
    for (qsizetype start = 0;;) {
        const qsizetype nul = bytes.indexOf('\0', start);
        text += readPiece(m_converterName, QByteArrayView(bytes).sliced(start, (nul < 0 ? bytes.size() : nul) - start));
        if (nul < 0)
            return text;
        text += QChar(u'\0');
        start = nul + 1;
    }
}

QByteArray TextCodec::fromText(const QString &text) const
{
    if (std::optional<QByteArray> bytes = exactBytes(m_converterName, text))
        return *bytes;
    // Each converter has a stand-in of its own for a character its set
    // lacks (0x1A, 0x7F, a double-byte mark); this system writes "?" in
    // every set, so the characters are written one by one.
    QByteArray bytes;
    for (qsizetype at = 0; at < text.size(); at += characterLength(text, at))
        bytes += exactBytes(m_converterName, QStringView(text).sliced(at, characterLength(text, at))).value_or("?");
    return bytes;
}

bool TextCodec::holds(QStringView text) const { return exactBytes(m_converterName, text).has_value(); }

} // namespace dravik
