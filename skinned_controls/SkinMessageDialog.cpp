#include "skinned_controls/SkinMessageDialog.h"

#include "skinned_controls/SkinElement.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace dravik {

namespace {

using namespace boxLayout;

// Long messages wrap rather than widen the box past this.
constexpr int maxTextWidth = 360;
// Room for the caption text beside the close button.
constexpr int minClientWidth = 180;

// The skin's "message" Icons picture holds the four kinds side by side, in
// the order of MessageKind.
QPixmap messageIcon(const TbsSkinData *skinData, MessageKind kind)
{
    // The enum's value indexes both the skin's strip and the table of standard icons, so the order
    // of MessageKind, of the pictures and of the table must stay the same.
    const int index = static_cast<int>(kind);
    const QImage icons = skinElement(skinData, QStringLiteral("message")).picture(QStringLiteral("Icons")).image();
    if (icons.width() >= 4) {
        // Whole division drops leftover columns: a strip 130 wide gives four icons of 32 and
        // ignores the last 2. Below 4 pixels an icon would have no width, so such a picture counts
        // as missing.
        const int width = icons.width() / 4;
        const QImage icon = icons.copy(index * width, 0, width, icons.height());
        // Each icon is stretched to a 32x32 square, whatever its own proportions.
        return QPixmap::fromImage(icon.scaled(iconSide, iconSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    static constexpr QStyle::StandardPixmap standard[] = {
        QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxCritical,
        QStyle::SP_MessageBoxInformation,
        QStyle::SP_MessageBoxQuestion,
    };
    return QApplication::style()->standardIcon(standard[index]).pixmap(iconSide, iconSide);
}

} // namespace

TbsBusinessSkinForm *boxFrame(QDialog *box, const MessageLook &look, bool closable)
{
    auto *frame = new TbsBusinessSkinForm(box);
    frame->setSkinData(look.skinData);
    // These four are hidden whatever the box; only the close button depends on `closable`.
    for (CaptionButton hidden :
         {CaptionButton::SysMenu, CaptionButton::Minimize, CaptionButton::Maximize, CaptionButton::RollUp})
        frame->setCaptionButtonVisible(hidden, false);
    frame->setCaptionButtonVisible(CaptionButton::Close, closable);
    frame->setResizable(false);
    return frame;
}

QLabel *addBoxIcon(QWidget *client, const TbsSkinData *skinData, MessageKind kind)
{
    auto *icon = new QLabel(client);
    icon->setObjectName(QStringLiteral("messageIcon"));
    showBoxIcon(icon, skinData, kind);
    icon->setGeometry(margin, margin, iconSide, iconSide);
    return icon;
}

void showBoxIcon(QLabel *icon, const TbsSkinData *skinData, MessageKind kind)
{
    icon->setPixmap(messageIcon(skinData, kind));
}

QLabel *addBoxText(QWidget *client, const MessageLook &look)
{
    auto *text = new QLabel(client);
    text->setObjectName(QStringLiteral("messageText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    styleBoxText(text, look);
    return text;
}

void styleBoxText(QLabel *text, const MessageLook &look)
{
    const SkinControl textElement = skinElement(look.skinData, look.textKind);
    text->setFont(textElement.font());
    QPalette textPalette = text->parentWidget()->palette();
    textPalette.setColor(QPalette::WindowText, textElement.fontColor(textPalette.color(QPalette::WindowText)));
    text->setPalette(textPalette);
}

// The frame is made in the initialiser list because the body needs its client area for every child
// it creates.
SkinMessageDialog::SkinMessageDialog(QWidget *parent, const QString &text, MessageKind kind, MessageButtons buttons,
                                     const MessageLook &look)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_frame(boxFrame(this, look, true))
{
    setObjectName(QStringLiteral("bsSkinMessageDialog"));
    setWindowTitle(messageCaption(kind));
    setAccessibleName(messageCaption(kind));
    QWidget *client = m_frame->clientArea();
    addBoxIcon(client, look.skinData, kind);
    QLabel *message = addBoxText(client, look);
    message->setText(text);
    message->setAccessibleName(text);

    // Measured after addBoxText() has set the skin's font, since another font would wrap
    // differently. The height of 10000 only leaves room for many lines.
    const QRect textBounds =
        message->fontMetrics().boundingRect(QRect(0, 0, maxTextWidth, 10000), Qt::TextWordWrap, text);
    const int textLeft = margin + iconSide + margin;
    // A short message still gets the icon's height, so its vertical centring puts it level with
    // the icon.
    const int textHeight = std::max(textBounds.height(), iconSide);

    // OK serves for both Enter and Esc until a Cancel button takes over Esc.
    QList<TbsSkinButton *> row{addButton(QStringLiteral("OK"), mrOk, look)};
    m_defaultButton = row.first();
    m_escapeButton = row.first();
    if (buttons == MessageButtons::OkCancel) {
        row.append(addButton(QStringLiteral("Cancel"), mrCancel, look));
        m_escapeButton = row.last();
    }
    const int rowWidth = int(row.size()) * buttonWidth + int(row.size() - 1) * buttonGap;

    // The widest need wins. For text 100 wide with OK and Cancel these are 52 + 100 + 10 = 162,
    // 130 + 20 = 150 and 180, so the client is 180 wide and the row starts at x = 25.
    const int clientWidth = std::max({textLeft + textBounds.width() + margin, rowWidth + 2 * margin, minClientWidth});
    const int buttonsTop = margin + textHeight + margin;
    message->setGeometry(textLeft, margin, clientWidth - textLeft - margin, textHeight);
    int x = (clientWidth - rowWidth) / 2;
    for (TbsSkinButton *each : row) {
        each->setGeometry(x, buttonsTop, buttonWidth, buttonHeight);
        x += buttonWidth + buttonGap;
    }
    // With a single line of text the height is 52 + 25 + 10 = 87.
    m_frame->setClientSize(QSize(clientWidth, buttonsTop + buttonHeight + margin));
    m_defaultButton->setFocus();
}

TbsSkinButton *SkinMessageDialog::addButton(const QString &text, ModalResult result, const MessageLook &look)
{
    auto *created = new TbsSkinButton(m_frame->clientArea());
    created->setObjectName(text);
    created->setAccessibleName(text);
    created->setText(text);
    created->setSkinData(look.skinData);
    created->setSkinDataName(look.buttonKind);
    // The lambda holds its own copy of `result`, so it outlives this call.
    connect(created, &QAbstractButton::clicked, this, [this, result] { done(result); });
    return created;
}

void SkinMessageDialog::centreOnScreen()
{
    const QScreen *where = screen();
    if (!where)
        return;
    const QRect area = where->geometry();
    // The screen's origin is added because a screen beside the primary one need not start at 0.
    // The whole geometry is used, including space taken by task bars.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void SkinMessageDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Clicking, rather than calling done(), sends the key through the same connection as the
        // mouse.
        auto *focused = qobject_cast<TbsSkinButton *>(focusWidget());
        (focused ? focused : m_defaultButton)->click();
        event->accept();
        return;
    }
    case Qt::Key_Escape:
        // Handled here because QDialog would reject on Esc; a box with OK alone thus ends with
        // mrOk.
        m_escapeButton->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace dravik
