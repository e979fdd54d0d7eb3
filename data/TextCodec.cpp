#include "data/TextCodec.h"

#include "errors/Errors.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace dravik {

namespace {

const iconv_t noConverter = reinterpret_cast<iconv_t>(-1);

// The server's character set names that the system's converters know by
// another name. The regular families (WIN1252, ISO8859_1, DOS437) follow a
// rule; every other name is passed on as it is (GBK, KOI8R, GB18030).
struct NameAlias {
    const char *serverName;
    const char *converterName;
};
constexpr NameAlias nameAliases[] = {
    {"UTF8", "UTF-8"},
    {"UNICODE_FSS", "UTF-8"},
    {"BIG_5", "BIG5"},
    {"GB_2312", "GB2312"},
    {"KSC_5601", "EUC-KR"},
    {"SJIS_0208", "SHIFT_JIS"},
    {"EUCJ_0208", "EUC-JP"},
    {"TIS620", "TIS-620"},
};

// The converter names to try for `characterSet`, best first. Without a
// character set the bytes are the system's own code page 950; plain Big5 is
// its core, for a system that lacks the code page.
QList<QByteArray> converterNames(const QByteArray &characterSet)
{
    const QByteArray name = characterSet.trimmed().toUpper();
    if (name.isEmpty() || name == "NONE")
        return {"CP950", "BIG5"};
    for (const NameAlias &alias : nameAliases) {
        if (name == alias.serverName)
            return {alias.converterName};
    }
    if (name.startsWith("WIN"))
        return {"WINDOWS-" + name.mid(3)};
    if (name.startsWith("ISO8859_"))
        return {"ISO-8859-" + name.mid(8)};
    if (name.startsWith("DOS"))
        return {"CP" + name.mid(3)};
    return {name};
}

iconv_t openConverter(const QByteArray &characterSet, bool toCharacterSet)
{
    for (const QByteArray &name : converterNames(characterSet)) {
        const iconv_t converter =
            toCharacterSet ? iconv_open(name.constData(), "UTF-8") : iconv_open("UTF-8", name.constData());
        if (converter != noConverter)
            return converter;
    }
    throw DravikError(QStringLiteral("Unsupported character set '%1'").arg(QString::fromLatin1(characterSet)));
}

// How many bytes of `input` make the unit that failed to convert: one byte
// of a code page, one whole character of UTF-8.
using UnitLength = size_t (*)(const char *input, size_t available);

size_t singleByte(const char *, size_t)
{
    return 1;
}

size_t utf8Character(const char *input, size_t available)
{
    const auto lead = static_cast<unsigned char>(*input);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, available);
}

// Converts all of `input`; a unit that does not convert, or a truncated one
// at the end, is replaced by `replacement` and skipped.
QByteArray convert(iconv_t converter, const QByteArray &input, const QByteArray &replacement, UnitLength unitLength)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);

    QByteArray output(input.size() + 16, Qt::Uninitialized);
    size_t written = 0;
    auto room = [&] { return static_cast<size_t>(output.size()) - written; };
    auto reserve = [&](size_t needed) {
        if (room() < needed)
            output.resize(output.size() * 2 + static_cast<qsizetype>(needed));
    };

    char *in = const_cast<char *>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    while (inLeft > 0) {
        char *out = output.data() + written;
        size_t outLeft = room();
        const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        written = static_cast<size_t>(out - output.data());
        if (result != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            reserve(room() + 16);
            continue;
        }
        reserve(static_cast<size_t>(replacement.size()));
        std::memcpy(output.data() + written, replacement.constData(), static_cast<size_t>(replacement.size()));
        written += static_cast<size_t>(replacement.size());
        const size_t skipped = unitLength(in, inLeft);
        in += skipped;
        inLeft -= skipped;
    }
    // A stateful character set ends in its initial shift state.
    reserve(16);
    char *out = output.data() + written;
    size_t outLeft = room();
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    written = static_cast<size_t>(out - output.data());

    output.truncate(static_cast<qsizetype>(written));
    return output;
}

} // namespace

void TextCodec::ConverterClose::operator()(void *converter) const
{
    iconv_close(static_cast<iconv_t>(converter));
}

TextCodec::TextCodec(const QByteArray &characterSet)
    : m_decoder(openConverter(characterSet, false)), m_encoder(openConverter(characterSet, true))
{
}

QString TextCodec::toText(const QByteArray &bytes) const
{
    return QString::fromUtf8(convert(m_decoder.get(), bytes, QByteArrayLiteral("\xEF\xBF\xBD"), singleByte));
}

QByteArray TextCodec::fromText(const QString &text) const
{
    return convert(m_encoder.get(), text.toUtf8(), QByteArrayLiteral("?"), utf8Character);
}

} // namespace dravik
