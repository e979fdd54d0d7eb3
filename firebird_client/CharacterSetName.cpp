#include "firebird_client/CharacterSetName.h"

namespace dravik {

namespace {

// The server's character set names that Qt's converters know by another
// name. The regular families (WIN1252, ISO8859_1, DOS437) follow a rule;
// every other name is passed on as it is (GBK, KOI8R, GB18030).
struct NameAlias {
    const char *serverName;
    const char *converterName;
};
constexpr NameAlias nameAliases[] = {
    {"UTF8", "UTF-8"},      {"UNICODE_FSS", "UTF-8"},   {"BIG_5", "BIG5"},       {"GB_2312", "GB2312"},
    {"KSC_5601", "EUC-KR"}, {"SJIS_0208", "SHIFT_JIS"}, {"EUCJ_0208", "EUC-JP"}, {"TIS620", "TIS-620"},
};

} // namespace

QByteArray converterNameOf(const QByteArray &characterSet)
{
    const QByteArray name = characterSet.trimmed().toUpper();
    if (name.isEmpty() || name == "NONE")
        return {};
    for (const NameAlias &alias : nameAliases) {
        if (name == alias.serverName)
            return alias.converterName;
    }
    if (name.startsWith("WIN"))
        return "windows-" + name.mid(3);
    if (name.startsWith("ISO8859_"))
        return "ISO-8859-" + name.mid(8);
    if (name.startsWith("DOS"))
        return "CP" + name.mid(3);
    return name;
}

} // namespace dravik
