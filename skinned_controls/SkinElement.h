#pragma once

#include "skin/SkinControl.h"
#include "skin/TbsSkinData.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace dravik {

// The settings of control kind `kind`, or a null element when there is no
// skin data: every skinned control then draws with its own fallbacks.
inline SkinControl skinElement(const TbsSkinData *skinData, const QString &kind)
{
    return skinData ? skinData->control(kind) : SkinControl();
}

// The window frame of the skin, or the default frame when there is no skin.
inline SkinFormInfo skinFormInfo(const TbsSkinData *skinData)
{
    return skinData ? skinData->formInfo() : SkinFormInfo();
}

// Points `link` at `skinData` and makes `receiver` follow its skin changes
// through `onChange`, dropping the link to the skin data it followed before.
template <typename Receiver, typename OnChange>
void followSkinData(QPointer<TbsSkinData> &link, TbsSkinData *skinData, Receiver *receiver, OnChange onChange)
{
    if (link == skinData)
        return;
    if (link)
        QObject::disconnect(link, &TbsSkinData::skinChanged, receiver, nullptr);
    link = skinData;
    if (link)
        QObject::connect(link, &TbsSkinData::skinChanged, receiver, onChange);
}

} // namespace dravik
