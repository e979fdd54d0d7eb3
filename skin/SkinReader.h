#pragma once

#include "skin/SkinControl.h"
#include "skin/SkinFiles.h"
#include "skin/SkinPicture.h"
#include "skin/TbsSkinData.h"

#include <QHash>
#include <QString>

#include <memory>

namespace dravik {

class SkinImageFile;

// The picture files of [PICTURES] by lower-case name.
using SkinPictureFiles = QHash<QString, std::shared_ptr<const SkinImageFile>>;

// Everything a skin's description and pictures say, ready to draw with (the
// pictures are decoded when first drawn). Hash keys are lower case.
struct SkinContents {
    QString name;
    SkinFormInfo form;
    QHash<QString, SkinPicture> captionButtons;
    QHash<QString, SkinControl> controls;
    SkinPictureFiles pictures;
};

// Reads the skin whose description is the file `descriptionName` of `files`:
// the INI sections [VERSION], [PICTURES], [FORMINFO], [SKINOBJECTS] and
// [SKINCONTROLS] with the sections it names, and every picture [PICTURES]
// lists. Throws DravikError naming the file, picture or key at fault when the
// description is missing, a picture is missing or is not a picture, or a picture
// reference or a [FORMINFO] value is malformed.
SkinContents readSkin(const SkinFiles &files, const QString &descriptionName);

} // namespace dravik
