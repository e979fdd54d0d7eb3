#pragma once

#include "skin/SkinFiles.h"
#include "skin/TbsCompressedStoredSkin.h"
#include "skin/TbsSkinData.h"
#include "skin/TbsStoredSkin.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace dravik::testing {

// A skin held in memory: a description and no pictures.
class MemorySkin : public SkinSource {
public:
    explicit MemorySkin(QByteArray description) : m_description(std::move(description)) {}
    SkinFiles files() const override { return {{fileName(), m_description}}; }
    QString fileName() const override { return QStringLiteral("SKIN.INI"); }

private:
    QByteArray m_description;
};

// A frame unlike both stored skins' (uneven border, tall caption), to show
// that the frame follows the skin's metrics.
inline const QByteArray wideFrameSkin = R"([VERSION]
Name=Wide
[FORMINFO]
Border=2,3,5,7
CaptionHeight=30
FaceColor=#808080
)";

// Loads the skin called `name` into `skin`: "jade" and "ember" (the two
// stored skins) or "wide" (wideFrameSkin).
inline void loadNamedSkin(TbsSkinData *skin, const QString &name)
{
    if (name == QLatin1String("jade"))
        skin->loadSkin(TbsStoredSkin(QStringLiteral(":/skins/jade"), nullptr));
    else if (name == QLatin1String("ember"))
        skin->loadSkin(TbsCompressedStoredSkin(QStringLiteral(":/skins/ember.skz"), nullptr));
    else if (name == QLatin1String("wide"))
        skin->loadSkin(MemorySkin(wideFrameSkin));
}

// The skins the controls are tried with, by name: "none" (no skin data at
// all, returns null), "empty" (skin data with nothing loaded), or a skin
// loadNamedSkin() knows.
inline TbsSkinData *makeSkin(const QString &name, QObject *owner)
{
    if (name == QLatin1String("none"))
        return nullptr;
    auto *skin = new TbsSkinData(owner);
    loadNamedSkin(skin, name);
    return skin;
}

// `widget` and its children drawn over magenta, so that whatever it leaves
// unpainted shows.
inline QImage rendered(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How many pixels of `image` inside `area` are within `tolerance` of
// `color` in every channel (antialiased text leaves only its cores exact).
inline int pixelsNear(const QImage &image, const QRect &area, const QColor &color, int tolerance = 40)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) <= tolerance &&
                std::abs(pixel.green() - color.green()) <= tolerance &&
                std::abs(pixel.blue() - color.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace dravik::testing
