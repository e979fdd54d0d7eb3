#pragma once

#include "skin/TbsSkinData.h"

#include "skinned_controls/ModalResult.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace dravik {

enum class MessageKind { Warning, Error, Information, Confirmation };

// Which buttons a message box shows.
enum class MessageButtons { Ok, OkCancel };

// The skinned message box: caption by kind ("Warning", "Error",
// "Information", "Confirm"), the kind's 32x32 icon at the top left, the text
// to its right, buttons 60 pixels wide and 10 apart centred along the bottom.
// With OK alone, OK answers both Enter and Esc; with OK and Cancel, OK is the
// default and Cancel answers Esc. Centred on the screen, modal.
class TbsSkinMessage : public QObject {
    Q_OBJECT
public:
    explicit TbsSkinMessage(QObject *owner);

    void setSkinData(TbsSkinData *skinData);
    void setButtonSkinDataName(const QString &kind) { m_buttonSkinDataName = kind; }
    void setMessageSkinDataName(const QString &kind) { m_messageSkinDataName = kind; }
    void setAlphaBlend(bool alphaBlend) { m_alphaBlend = alphaBlend; }

    // Shows the box and waits; returns mrOk or mrCancel.
    ModalResult messageDlg(const QString &text, MessageKind kind, MessageButtons buttons);

private:
    QPointer<TbsSkinData> m_skinData;
    QString m_buttonSkinDataName = QStringLiteral("button");
    QString m_messageSkinDataName = QStringLiteral("stdlabel");
    bool m_alphaBlend = false;
};

// The caption a message box of `kind` carries.
QString messageCaption(MessageKind kind);

} // namespace dravik
