#pragma once

#include "skin/SkinFiles.h"

#include <QObject>

namespace dravik {

// A skin kept as one zlib-compressed block: its pictures, then the INI text
// "SKIN.INI" (the block is compiled into the library as the resource
// `resourcePath`; its layout is in SkinBlock.h, and skin/tools/skinpack
// builds it). files() throws DravikError when the block is missing or
// corrupt.
class TbsCompressedStoredSkin : public QObject, public SkinSource {
    Q_OBJECT
public:
    TbsCompressedStoredSkin(const QString &resourcePath, QObject *owner);

    SkinFiles files() const override;
    QString fileName() const override { return QStringLiteral("SKIN.INI"); }

private:
    QString m_path;
};

} // namespace dravik
