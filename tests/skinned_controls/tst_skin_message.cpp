// The skinned message box: captions and icons by kind, which buttons it
// shows, what Enter, Esc, the buttons and the close button answer, and where
// everything sits.

#include "SkinFixture.h"
#include "support/ModalDriver.h"

#include "skinned_controls/SkinWaitNotice.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinButton.h"
#include "skinned_controls/TbsSkinMessage.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTest>

using namespace dravik;
using dravik::testing::loadNamedSkin;
using dravik::testing::makeSkin;

// Each test opens a real modal box through answer(), which blocks until the box closes, so all the
// looking, typing and clicking happens in a callback that runs while the box is up. The callback
// copies what it sees into locals of the test, and the checks run on those copies afterwards. Most
// tests take their inputs from tables of rows, and the three types declared here need meta-type
// declarations to serve as columns in them. Before it trusts what a callback gathered, each test
// checks that its action closed the box.
Q_DECLARE_METATYPE(dravik::MessageKind)
Q_DECLARE_METATYPE(dravik::MessageButtons)
Q_DECLARE_METATYPE(dravik::ModalResult)

namespace {

// Shows a box and runs `act` on it once it is up. A box the action leaves
// open is closed (answering mrNone, which messageDlg reports as mrCancel) and
// `leftOpen` is set, so a fault fails the test instead of hanging it.
ModalResult answer(TbsSkinMessage &message, MessageKind kind, MessageButtons buttons,
                   const std::function<void(QDialog *)> &act, bool &leftOpen)
{
    leftOpen = false;
    // The callback has to be in place before messageDlg starts, because that call does not return
    // while the box is open. Capturing by reference works for the same reason: act and leftOpen
    // outlive the blocking call.
    dravik::testing::whenModal<QDialog>([&](QDialog *box) {
        act(box);
        if (box->isVisible()) {
            leftOpen = true;
            box->done(mrNone);
        }
    });
    return message.messageDlg(QStringLiteral("Delete record?"), kind, buttons);
}

// Lists the names in the order the box holds its buttons, so comparing with an expected list
// catches a missing button, an extra one and a changed order. The search is recursive but limited
// to TbsSkinButton.
QStringList buttonNames(const QDialog *box)
{
    QStringList names;
    for (const TbsSkinButton *each : box->findChildren<TbsSkinButton *>())
        names.append(each->objectName());
    return names;
}

} // namespace

class TestSkinMessage : public QObject {
    Q_OBJECT

private slots:
    void captionAndIconByKind_data();
    void captionAndIconByKind();
    void fallbackIconWithoutSkin();
    void keys_data();
    void keys();
    void clicks_data();
    void clicks();
    void layout_data();
    void layout();
    void waitNoticeDrawsWithTheSkinLoadedAfterIt_data();
    void waitNoticeDrawsWithTheSkinLoadedAfterIt();
};

void TestSkinMessage::waitNoticeDrawsWithTheSkinLoadedAfterIt_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("whileShown");
    QTest::newRow("jade") << "jade" << false;
    QTest::newRow("ember") << "ember" << false;
    QTest::newRow("ember, loaded while the notice is on screen") << "ember" << true;
}

void TestSkinMessage::waitNoticeDrawsWithTheSkinLoadedAfterIt()
{
    // A window makes its notice with its other components, before it loads
    // its skin: the notice then draws as the boxes do, also when the skin
    // changes while it is on screen.
    QFETCH(QString, skin);
    QFETCH(bool, whileShown);
    QWidget owner;
    auto *skinData = new TbsSkinData(&owner);
    SkinWaitNotice notice(&owner, {skinData, QStringLiteral("button"), QStringLiteral("stdlabel")});
    if (whileShown) {
        loadNamedSkin(skinData, QStringLiteral("jade"));
        notice.showText(QStringLiteral("Waiting for the database server…"));
    }
    loadNamedSkin(skinData, skin);
    if (!whileShown)
        notice.showText(QStringLiteral("Waiting for the database server…"));

    const auto *icon = notice.findChild<QLabel *>(QStringLiteral("messageIcon"));
    const auto *text = notice.findChild<QLabel *>(QStringLiteral("messageText"));
    QVERIFY(icon && text);
    const QImage icons = skinData->control(QStringLiteral("message")).picture(QStringLiteral("Icons")).image();
    const QImage information = icons.copy(2 * 32, 0, 32, 32).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), information);
    const SkinControl label = skinData->control(QStringLiteral("stdlabel"));
    QCOMPARE(text->palette().color(QPalette::WindowText), label.fontColor(Qt::transparent));
    QCOMPARE(text->font(), label.font());
}

void TestSkinMessage::captionAndIconByKind_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("iconIndex");
    QTest::newRow("warning") << MessageKind::Warning << "Warning" << 0;
    QTest::newRow("error") << MessageKind::Error << "Error" << 1;
    QTest::newRow("information") << MessageKind::Information << "Information" << 2;
    QTest::newRow("confirmation") << MessageKind::Confirmation << "Confirm" << 3;
}

void TestSkinMessage::captionAndIconByKind()
{
    QFETCH(MessageKind, kind);
    QFETCH(QString, caption);
    QFETCH(int, iconIndex);
    // Declared before message so that it is destroyed after it. In the opposite order the parent
    // would go first and try to delete a child that lives on the stack.
    QObject owner;
    TbsSkinData *skin = makeSkin(QStringLiteral("jade"), &owner);
    TbsSkinMessage message(&owner);
    message.setSkinData(skin);

    QCOMPARE(messageCaption(kind), caption);
    // Filled by the callback and compared only after answer() returns: a failing QCOMPARE inside
    // the lambda would leave just the lambda, and the test would run on.
    QString shownCaption;
    QImage shownIcon;
    bool leftOpen = false;
    answer(
        message, kind, MessageButtons::Ok,
        [&](QDialog *box) {
            shownCaption = box->windowTitle();
            if (auto *icon = box->findChild<QLabel *>(QStringLiteral("messageIcon")))
                shownIcon = icon->pixmap().toImage();
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        },
        leftOpen);
    QVERIFY(!leftOpen);
    QCOMPARE(shownCaption, caption);

    const QImage icons = skin->control(QStringLiteral("message")).picture(QStringLiteral("Icons")).image();
    // The skin's icons lie side by side in cells of 32 by 32, so Confirmation, index 3, is cut
    // from x = 96 to 127. Both images are converted to one format because QImage treats different
    // formats as unequal even when the pixels match.
    const QImage expected = icons.copy(iconIndex * 32, 0, 32, 32).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shownIcon.convertToFormat(QImage::Format_ARGB32), expected);
}

// No skin data is set here, so the box must find an icon elsewhere. Only its presence and the
// label's size are checked, not what it shows.
void TestSkinMessage::fallbackIconWithoutSkin()
{
    TbsSkinMessage message(nullptr);
    QSize iconSize;
    bool hasIcon = false;
    bool leftOpen = false;
    answer(
        message, MessageKind::Error, MessageButtons::Ok,
        [&](QDialog *box) {
            if (auto *icon = box->findChild<QLabel *>(QStringLiteral("messageIcon"))) {
                iconSize = icon->size();
                hasIcon = !icon->pixmap().isNull();
            }
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        },
        leftOpen);
    QVERIFY(!leftOpen);
    QVERIFY(hasIcon);
    QCOMPARE(iconSize, QSize(32, 32));
}

void TestSkinMessage::keys_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<ModalResult>("result");
    // The modifiers column holds int, and the type streamed into a row must match its column
    // exactly. That is also why the Alt rows cast their modifier.
    const int none = Qt::NoModifier;
    QTest::newRow("OK: Enter") << MessageButtons::Ok << QList<int>{Qt::Key_Return} << none << mrOk;
    QTest::newRow("OK: keypad Enter") << MessageButtons::Ok << QList<int>{Qt::Key_Enter} << none << mrOk;
    QTest::newRow("OK: Esc answers OK") << MessageButtons::Ok << QList<int>{Qt::Key_Escape} << none << mrOk;
    QTest::newRow("OK: Space on the focused OK") << MessageButtons::Ok << QList<int>{Qt::Key_Space} << none << mrOk;
    QTest::newRow("OK/Cancel: Enter is OK") << MessageButtons::OkCancel << QList<int>{Qt::Key_Return} << none << mrOk;
    QTest::newRow("OK/Cancel: Esc is Cancel")
        << MessageButtons::OkCancel << QList<int>{Qt::Key_Escape} << none << mrCancel;
    QTest::newRow("OK/Cancel: Tab to Cancel, Enter")
        << MessageButtons::OkCancel << QList<int>{Qt::Key_Tab, Qt::Key_Return} << none << mrCancel;
    QTest::newRow("OK/Cancel: Tab to Cancel, Esc")
        << MessageButtons::OkCancel << QList<int>{Qt::Key_Tab, Qt::Key_Escape} << none << mrCancel;
    QTest::newRow("OK/Cancel: Alt+F4") << MessageButtons::OkCancel << QList<int>{Qt::Key_F4} << int(Qt::AltModifier)
                                       << mrCancel;
    // Closing the window answers mrCancel even when the box has no Cancel button, whereas Esc on
    // the same box answers mrOk.
    QTest::newRow("OK: Alt+F4") << MessageButtons::Ok << QList<int>{Qt::Key_F4} << int(Qt::AltModifier) << mrCancel;
}

void TestSkinMessage::keys()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(QList<int>, keys);
    QFETCH(int, modifiers);
    QFETCH(ModalResult, result);
    QObject owner;
    TbsSkinMessage message(&owner);
    message.setSkinData(makeSkin(QStringLiteral("jade"), &owner));

    bool leftOpen = false;
    const ModalResult answered = answer(
        message, MessageKind::Confirmation, buttons,
        [&](QDialog *box) {
            // Keys go to the window, not to a chosen button, so the box's own focus decides where
            // they land: Tab then Return reaches Cancel only if Tab really moved the focus there.
            // The same modifiers apply to each key in the row.
            for (int key : keys)
                QTest::keyClick(box->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        },
        leftOpen);
    QVERIFY(!leftOpen);
    QCOMPARE(answered, result);
}

void TestSkinMessage::clicks_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    // Holds object names, which lets one lookup reach both the answer buttons and the caption
    // bar's closeButton.
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<ModalResult>("result");
    QTest::newRow("OK alone: OK") << MessageButtons::Ok << "OK" << mrOk;
    QTest::newRow("OK alone: close button") << MessageButtons::Ok << "closeButton" << mrCancel;
    QTest::newRow("OK/Cancel: OK") << MessageButtons::OkCancel << "OK" << mrOk;
    QTest::newRow("OK/Cancel: Cancel") << MessageButtons::OkCancel << "Cancel" << mrCancel;
    QTest::newRow("OK/Cancel: close button") << MessageButtons::OkCancel << "closeButton" << mrCancel;
}

void TestSkinMessage::clicks()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(QString, clicked);
    QFETCH(ModalResult, result);
    QObject owner;
    TbsSkinMessage message(&owner);
    message.setSkinData(makeSkin(QStringLiteral("ember"), &owner));

    bool found = false;
    bool leftOpen = false;
    const ModalResult answered = answer(
        message, MessageKind::Confirmation, buttons,
        [&](QDialog *box) {
            auto *target = box->findChild<QAbstractButton *>(clicked);
            found = target && target->isVisible();
            if (found)
                QTest::mouseClick(target, Qt::LeftButton);
        },
        leftOpen);
    // Checked first so that a missing or hidden button is reported by name. Without a click,
    // answer() closes the box itself and the result would be mrCancel, which is just what several
    // rows expect.
    QVERIFY2(found, qPrintable(clicked));
    QVERIFY(!leftOpen);
    QCOMPARE(answered, result);
}

void TestSkinMessage::layout_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QStringList>("names");
    // Pairs each of the four skins with both button sets, giving eight rows, since the placement
    // rules must hold whatever the skin.
    for (const char *skin : {"none", "jade", "ember", "wide"}) {
        QTest::addRow("%s, OK", skin) << skin << MessageButtons::Ok << QStringList{"OK"};
        QTest::addRow("%s, OK/Cancel", skin) << skin << MessageButtons::OkCancel << QStringList{"OK", "Cancel"};
    }
}

void TestSkinMessage::layout()
{
    QFETCH(QString, skin);
    QFETCH(MessageButtons, buttons);
    QFETCH(QStringList, names);
    QObject owner;
    TbsSkinMessage message(&owner);
    message.setSkinData(makeSkin(skin, &owner));

    QStringList shownNames;
    QStringList accessibleNames;
    QList<QRect> buttonPlaces;
    QRect iconPlace;
    QRect textPlace;
    QSize client;
    QRect boxPlace;
    QStringList captionButtons;
    QString objectName;
    QSize afterCornerDrag;
    bool leftOpen = false;
    answer(
        message, MessageKind::Warning, buttons,
        [&](QDialog *box) {
            objectName = box->objectName();
            boxPlace = box->frameGeometry();
            shownNames = buttonNames(box);
            for (const QString &name : names) {
                auto *each = box->findChild<TbsSkinButton *>(name);
                // Returning early leaves the box open, so answer() closes it and sets leftOpen.
                // The test then stops at that check, before first() and last() could be called on
                // an empty list.
                if (!each)
                    return;
                // geometry() is relative to the parent widget, so the comparisons below rely on
                // the buttons, icon and text sharing the client area's coordinates.
                buttonPlaces.append(each->geometry());
                accessibleNames.append(each->accessibleName());
            }
            auto *frame = box->findChild<TbsBusinessSkinForm *>();
            client = frame->clientArea()->size();
            iconPlace = box->findChild<QLabel *>(QStringLiteral("messageIcon"))->geometry();
            textPlace = box->findChild<QLabel *>(QStringLiteral("messageText"))->geometry();
            // Direct children only, which keeps OK and Cancel, lying deeper inside the frame, out
            // of the list of caption buttons.
            for (const QAbstractButton *each : frame->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
                if (each->isVisible())
                    captionButtons.append(each->objectName());
            }
            // Its layout is made once: the border does not resize it.
            const QPoint corner(box->width() - 1, box->height() - 1);
            // Drags the last pixel of the bottom right corner 40 right and 30 down. A border that
            // resized the box would change the size read after the release.
            QTest::mousePress(box->windowHandle(), Qt::LeftButton, {}, corner);
            QTest::mouseMove(box->windowHandle(), corner + QPoint(40, 30));
            QTest::mouseRelease(box->windowHandle(), Qt::LeftButton, {}, corner + QPoint(40, 30));
            afterCornerDrag = box->size();
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        },
        leftOpen);
    QVERIFY(!leftOpen);

    QCOMPARE(objectName, QStringLiteral("bsSkinMessageDialog"));
    QCOMPARE(shownNames, names);
    QCOMPARE(accessibleNames, names);
    QCOMPARE(captionButtons, QStringList{"closeButton"});
    // boxPlace includes any window frame and box->size() does not, so this also requires that the
    // platform adds no frame of its own.
    QCOMPARE(afterCornerDrag, boxPlace.size());
    QCOMPARE(buttonPlaces.size(), names.size());
    for (int i = 0; i < buttonPlaces.size(); ++i) {
        QCOMPARE(buttonPlaces[i].width(), 60);
        // QRect::right() is the last column inside the rectangle, hence the extra 1. A button at
        // 70, 60 wide, ends at 129, and with the next at 140 the gap is 140 - 129 - 1 = 10.
        if (i > 0)
            QCOMPARE(buttonPlaces[i].left() - buttonPlaces[i - 1].right() - 1, 10);
        QCOMPARE(buttonPlaces[i].top(), buttonPlaces.first().top());
    }
    const int leftSpace = buttonPlaces.first().left();
    const int rightSpace = client.width() - buttonPlaces.last().right() - 1;
    // One pixel of difference is allowed because the spare width may be odd: two buttons take 130,
    // and a client 271 wide leaves 141, split as 70 and 71.
    QVERIFY2(std::abs(leftSpace - rightSpace) <= 1,
             qPrintable(QStringLiteral("%1 vs %2").arg(leftSpace).arg(rightSpace)));
    QVERIFY(buttonPlaces.first().bottom() < client.height());
    // Measured against the lower of icon and text, because either can be the taller one, depending
    // on how the message wraps.
    QVERIFY(buttonPlaces.first().top() > std::max(iconPlace.bottom(), textPlace.bottom()));

    QCOMPARE(iconPlace.size(), QSize(32, 32));
    QVERIFY(iconPlace.left() <= 12 && iconPlace.top() <= 12);
    QVERIFY(textPlace.left() > iconPlace.right());
    QCOMPARE(textPlace.top(), iconPlace.top());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the whole screen, not on the area left free by panels. The pixel of slack absorbs
    // the rounding in QRect::center() for even sizes.
    QVERIFY(std::abs(boxPlace.center().x() - screen.center().x()) <= 1);
    QVERIFY(std::abs(boxPlace.center().y() - screen.center().y()) <= 1);
}

QTEST_MAIN(TestSkinMessage)
#include "tst_skin_message.moc"
