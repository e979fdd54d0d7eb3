#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace dravik {

// The files of one skin by name: "SKIN.INI" and the pictures it names.
using SkinFiles = QMap<QString, QByteArray>;

// A component that holds a skin; the skin data loads from it.
class SkinSource {
public:
    virtual ~SkinSource() = default;
    // The skin's files; throws DravikError when they cannot be had.
    virtual SkinFiles files() const = 0;
    // The name of the skin's description, "SKIN.INI".
    virtual QString fileName() const = 0;
};

} // namespace dravik
