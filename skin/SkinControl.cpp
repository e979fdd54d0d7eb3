/*
 * Answers a control's questions about its skin from two hashes filled at construction. Lookups
 * lower-case the key they are given, so both hashes must arrive with lower-case keys. The typed
 * getters parse the text anew on each call and use the fallback when it does not parse.
 */
#include "skin/SkinControl.h"

#include "skin/SkinFont.h"

#include <utility>

namespace dravik {

namespace {

// What a skinned control writes with when its skin names no font.
constexpr QLatin1StringView fallbackFontName("Arial");
constexpr int fallbackFontPixels = 14;

} // namespace

SkinControl::SkinControl(QString kind, QHash<QString, QString> values, QHash<QString, SkinPicture> pictures)
    : m_kind(std::move(kind)), m_values(std::move(values)), m_pictures(std::move(pictures))
{
}

QString SkinControl::value(const QString &key) const { return m_values.value(key.toLower()); }

int SkinControl::integer(const QString &key, int fallback) const
{
    bool ok = false;
    // toInt() fails on empty text as on "12px", so an absent key and a malformed one both end in
    // the fallback.
    const int number = value(key).toInt(&ok);
    return ok ? number : fallback;
}

QColor SkinControl::color(const QString &key, const QColor &fallback) const
{
    const QColor parsed = QColor::fromString(value(key));
    return parsed.isValid() ? parsed : fallback;
}

SkinPicture SkinControl::picture(const QString &key) const { return m_pictures.value(key.toLower()); }

QFont SkinControl::font() const
{
    const QString name = value(QStringLiteral("FontName"));
    const int pixels = integer(QStringLiteral("FontHeight"), fallbackFontPixels);
    // A FontHeight of 0 or -3 is a number and passes integer(), but setPixelSize() needs one above
    // zero.
    return skinFont(name.isEmpty() ? QString(fallbackFontName) : name, pixels > 0 ? pixels : fallbackFontPixels,
                    integer(QStringLiteral("FontBold"), 0) != 0);
}

} // namespace dravik
