/*
 * Holds the loaded skin and answers lookups by lower-case key, with a null result for what the
 * skin lacks. loadSkin() replaces all of it at once and then signals. Pictures handed out earlier
 * own a share of their pixels, so they outlast a later load.
 */
#include "skin/TbsSkinData.h"

#include "skin/SkinFiles.h"
#include "skin/SkinImageFile.h"
#include "skin/SkinReader.h"

#include <utility>

namespace dravik {

namespace {

// Builds the lower-case form of the [SKINOBJECTS] key, as readCaptionButtons() stores it: Close
// with Down gives "closebuttondown", and Normal adds nothing.
QString captionButtonKey(CaptionButton button, ButtonLook look)
{
    QString key;
    switch (button) {
    case CaptionButton::SysMenu:
        key = QStringLiteral("sysmenubutton");
        break;
    case CaptionButton::Minimize:
        key = QStringLiteral("minimizebutton");
        break;
    case CaptionButton::Maximize:
        key = QStringLiteral("maximizebutton");
        break;
    case CaptionButton::Restore:
        key = QStringLiteral("restorebutton");
        break;
    case CaptionButton::RollUp:
        key = QStringLiteral("rollupbutton");
        break;
    case CaptionButton::RollDown:
        key = QStringLiteral("rolldownbutton");
        break;
    case CaptionButton::Close:
        key = QStringLiteral("closebutton");
        break;
    }
    switch (look) {
    case ButtonLook::Normal:
        break;
    case ButtonLook::Active:
        key += QStringLiteral("active");
        break;
    case ButtonLook::Down:
        key += QStringLiteral("down");
        break;
    }
    return key;
}

} // namespace

TbsSkinData::TbsSkinData(QObject *owner) : QObject(owner) {}

void TbsSkinData::loadSkin(const SkinSource &source)
{
    // Read everything first: a skin that fails half-way must leave the one
    // loaded before untouched.
    SkinContents skin = readSkin(source.files(), source.fileName());
    m_name = std::move(skin.name);
    m_form = std::move(skin.form);
    m_captionButtons = std::move(skin.captionButtons);
    m_controls = std::move(skin.controls);
    m_pictures = std::move(skin.pictures);
    // Sent last, so that a control asking from its slot finds the new skin complete.
    emit skinChanged();
}

SkinPicture TbsSkinData::captionButton(CaptionButton button, ButtonLook look) const
{
    // A missing Active or Down look is not replaced by the Normal one; the caller gets a null
    // picture.
    return m_captionButtons.value(captionButtonKey(button, look));
}

SkinControl TbsSkinData::control(const QString &kind) const { return m_controls.value(kind.toLower()); }

QImage TbsSkinData::picture(const QString &name) const
{
    const auto file = m_pictures.constFind(name.toLower());
    // The first request for a picture may decode the whole file.
    return file == m_pictures.cend() ? QImage() : (*file)->image();
}

} // namespace dravik
