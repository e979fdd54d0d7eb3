// Loads both of our skins from inside a shared library; see CMakeLists.txt.

#include "errors/Errors.h"
#include "skin/TbsCompressedStoredSkin.h"
#include "skin/TbsSkinData.h"
#include "skin/TbsStoredSkin.h"

#include <cstdio>

// Returns 0 when Jade and Ember both load, else prints why and returns 1.
extern "C" __attribute__((visibility("default"))) int loadBothSkins()
{
    try {
        dravik::TbsSkinData skin(nullptr);
        skin.loadSkin(dravik::TbsStoredSkin(QStringLiteral(":/skins/jade"), nullptr));
        if (skin.skinName() != QLatin1String("Jade"))
            return 1;
        skin.loadSkin(dravik::TbsCompressedStoredSkin(QStringLiteral(":/skins/ember.skz"), nullptr));
        return skin.skinName() == QLatin1String("Ember") ? 0 : 1;
    } catch (const dravik::DravikError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
