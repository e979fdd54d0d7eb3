#pragma once

#include "skin/SkinFiles.h"

#include <QObject>

namespace dravik {

// A skin kept as its files: the INI description "SKIN.INI" with its pictures
// stored alongside (compiled into the library as resources under
// `resourceFolder`, e.g. ":/skins/jade"). files() hands over every file of
// the folder and throws DravikError when the folder does not exist.
class TbsStoredSkin : public QObject, public SkinSource {
    Q_OBJECT
public:
    TbsStoredSkin(const QString &resourceFolder, QObject *owner);

    SkinFiles files() const override;
    QString fileName() const override { return QStringLiteral("SKIN.INI"); }

private:
    QString m_folder;
};

} // namespace dravik
