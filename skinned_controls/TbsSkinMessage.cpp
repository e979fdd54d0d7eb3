#include "skinned_controls/TbsSkinMessage.h"

#include "skinned_controls/SkinMessageDialog.h"

#include <QApplication>

namespace dravik {

namespace {

constexpr qreal blendedOpacity = 200.0 / 255.0;

} // namespace

TbsSkinMessage::TbsSkinMessage(QObject *owner) : QObject(owner) {}

void TbsSkinMessage::setSkinData(TbsSkinData *skinData) { m_skinData = skinData; }

ModalResult TbsSkinMessage::messageDlg(const QString &text, MessageKind kind, MessageButtons buttons)
{
    // The box belongs to the window the user is working in, so it stays
    // above it; it lives only for this question.
    SkinMessageDialog dialog(QApplication::activeWindow(), text, kind, buttons,
                             {m_skinData, m_buttonSkinDataName, m_messageSkinDataName});
    dialog.setWindowOpacity(m_alphaBlend ? blendedOpacity : 1.0);
    dialog.centreOnScreen();
    return dialog.exec() == mrOk ? mrOk : mrCancel;
}

QString messageCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return {};
}

} // namespace dravik
