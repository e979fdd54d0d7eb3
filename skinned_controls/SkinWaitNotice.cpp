#include "skinned_controls/SkinWaitNotice.h"

#include "skinned_controls/SkinElement.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace dravik {

namespace {

constexpr int margin = 10;
constexpr int iconSide = 32;
constexpr int buttonWidth = 60;
constexpr int buttonHeight = 25;
constexpr int textWidth = 240;

} // namespace

SkinWaitNotice::SkinWaitNotice(QWidget *owner, const MessageLook &look)
    : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint), m_frame(new TbsBusinessSkinForm(this)),
      m_text(new QLabel(m_frame->clientArea())), m_giveUp(new TbsSkinButton(m_frame->clientArea()))
{
    setObjectName(QStringLiteral("bsSkinWaitNotice"));
    setWindowTitle(messageCaption(MessageKind::Information));
    setAccessibleName(windowTitle());
    m_frame->setSkinData(look.skinData);
    for (CaptionButton hidden :
         {CaptionButton::SysMenu, CaptionButton::Minimize, CaptionButton::Maximize, CaptionButton::RollUp, CaptionButton::Close})
        m_frame->setCaptionButtonVisible(hidden, false);
    QWidget *client = m_frame->clientArea();

    auto *icon = new QLabel(client);
    icon->setObjectName(QStringLiteral("messageIcon"));
    icon->setPixmap(messageIcon(look.skinData, MessageKind::Information));
    icon->setGeometry(margin, margin, iconSide, iconSide);

    const SkinControl textElement = skinElement(look.skinData, look.textKind);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setFont(textElement.font());
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::WindowText, textElement.fontColor(textPalette.color(QPalette::WindowText)));
    m_text->setPalette(textPalette);
    const int textLeft = margin + iconSide + margin;
    m_text->setGeometry(textLeft, margin, textWidth, iconSide);

    const QString giveUp = QStringLiteral("Give up");
    m_giveUp->setObjectName(giveUp);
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

void SkinWaitNotice::showText(const QString &text)
{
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
