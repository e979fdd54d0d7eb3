#include "skinned_controls/SkinWaitNotice.h"

#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace dravik {

namespace {

using namespace boxLayout;

constexpr int textWidth = 240;

} // namespace

SkinWaitNotice::SkinWaitNotice(QWidget *owner, const MessageLook &look)
    : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint), m_skinData(look.skinData), m_textKind(look.textKind),
      m_frame(boxFrame(this, look, false)),
      m_icon(addBoxIcon(m_frame->clientArea(), look.skinData, MessageKind::Information)),
      m_text(addBoxText(m_frame->clientArea(), look)), m_giveUp(new TbsSkinButton(m_frame->clientArea()))
{
    setObjectName(QStringLiteral("bsSkinWaitNotice"));
    setWindowTitle(messageCaption(MessageKind::Information));
    setAccessibleName(windowTitle());
    if (m_skinData)
        connect(m_skinData, &TbsSkinData::skinChanged, this, &SkinWaitNotice::followSkin);
    const int textLeft = margin + iconSide + margin;
    m_text->setGeometry(textLeft, margin, textWidth, iconSide);

    // The object name stays the same in every language.
    m_giveUp->setObjectName(QStringLiteral("Give up"));
    const QString giveUp = tr("Give up");
    m_giveUp->setAccessibleName(giveUp);
    m_giveUp->setText(giveUp);
    m_giveUp->setSkinData(look.skinData);
    m_giveUp->setSkinDataName(look.buttonKind);
    const int clientWidth = textLeft + textWidth + margin;
    const int buttonsTop = margin + iconSide + margin;
    m_giveUp->setGeometry((clientWidth - buttonWidth) / 2, buttonsTop, buttonWidth, buttonHeight);
    connect(m_giveUp, &QAbstractButton::clicked, this, &SkinWaitNotice::giveUpRequested);
    m_frame->setClientSize(QSize(clientWidth, buttonsTop + buttonHeight + margin));
}

void SkinWaitNotice::followSkin()
{
    m_skinApplied = false;
    if (isVisible())
        applySkin();
}

void SkinWaitNotice::applySkin()
{
    showBoxIcon(m_icon, m_skinData, MessageKind::Information);
    styleBoxText(m_text, {m_skinData, QString(), m_textKind});
    m_skinApplied = true;
}

void SkinWaitNotice::showText(const QString &text)
{
    if (!m_skinApplied)
        applySkin();
    m_text->setText(text);
    m_text->setAccessibleName(text);
    centre();
    show();
    raise();
    activateWindow();
    m_giveUp->setFocus();
}

void SkinWaitNotice::centre()
{
    const QWidget *owner = parentWidget();
    if (owner && owner->isVisible()) {
        const QRect over = owner->frameGeometry();
        // An owner at x 100 and 800 wide puts a 300 wide notice at 100 + 250 = 350.
        move(over.x() + (over.width() - width()) / 2, over.y() + (over.height() - height()) / 2);
        return;
    }
    const QScreen *where = screen();
    if (!where)
        return;
    const QRect area = where->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void SkinWaitNotice::keyPressEvent(QKeyEvent *event)
{
    // Esc must not reach QDialog, which would reject and so hide the notice.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit giveUpRequested();
        return;
    }
    // Enter and the rest stay unanswered: a key meant for the window must
    // not press the button.
    event->accept();
}

} // namespace dravik
