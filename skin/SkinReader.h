#pragma once

#include "skin/SkinControl.h"
#include "skin/SkinFiles.h"
#include "skin/SkinPicture.h"
#include "skin/TbsSkinData.h"

#include <QHash>
#include <QImage>
#include <QString>

namespace dravik {

// Everything a skin's description and pictures say, ready to draw with.
// Hash keys are lower case.
struct SkinContents {
    QString name;
    SkinFormInfo form;
    QHash<QString, SkinPicture> captionButtons;
    QHash<QString, SkinControl> controls;
    QHash<QString, QImage> pictures;
};

// Reads the skin whose description is the file `descriptionName` of `files`:
// the INI sections [VERSION], [PICTURES], [FORMINFO], [SKINOBJECTS] and
// [SKINCONTROLS] with the sections it names, and every picture [PICTURES]
// lists. Throws DravikError naming the file, picture or key at fault when the
// description is missing, a picture is missing or undecodable, or a picture
// reference or a [FORMINFO] value is malformed.
SkinContents readSkin(const SkinFiles &files, const QString &descriptionName);

} // namespace dravik
