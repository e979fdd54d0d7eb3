// The skinned window frame: its caption-bar buttons and system menu, what
// each way of closing asks of the form, roll-up, maximise, double-click and
// dragging on the caption bar, resizing by the border, the keyboard of a
// rolled-up form, the client size across skins, and the caption's colours.

#include "SkinFixture.h"

#include "skin/SkinFont.h"
#include "skinned_controls/CaptionBarButton.h"
#include "skinned_controls/TbsBusinessSkinForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace dravik;
using dravik::testing::loadNamedSkin;
using dravik::testing::makeSkin;
using dravik::testing::pixelsNear;

// The data tables below carry these types as columns, and QTest::addColumn and QFETCH need every
// column type known to Qt's meta-type system. The macro specialises a Qt template, so it has to
// stand at global scope, ahead of the anonymous namespace and before the first use as a column.
Q_DECLARE_METATYPE(dravik::CaptionButton)
Q_DECLARE_METATYPE(dravik::ButtonLook)
Q_DECLARE_METATYPE(Qt::CursorShape)

namespace {

// The size inside the frame, not the form's own. The outer size adds FrameMetrics::extent: 208x180
// with jade (8 and 30 more), 207x190 with wide (7 and 40 more).
const QSize formClientSize(200, 150);
// Far enough from the screen's corner for the drags up and to the left: the longest leftward one,
// 41 px, still ends at x = 59, and the 30 px upward resize at y = 50.
const QPoint formPlace(100, 80);

// Counts the requests to close it and refuses them, so that a test sees how
// often a path asked and that nothing else happened to the form.
class CloseCountingForm : public QDialog {
public:
    // Counts over the whole life of the form and is never reset, so a test compares it with the
    // total it expects.
    int closeRequests = 0;

protected:
    // The base class is not called: an ignored close event leaves the window open, and the tests
    // can go on to check its geometry and state after the request.
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        event->ignore();
    }
};

// A form framed with one of the fixture's skins, its client area 200x150,
// placed at (100, 80).
struct FramedForm {
    // Members are initialised in the order they are declared, so `form` has to stay ahead of
    // `skin` and `frame`, whose initialisers take its address. Both are handed the form as owner,
    // and the struct has no deletes of its own. With the skin name "none", `skin` is null and the
    // frame is given that null.
    explicit FramedForm(const QString &skinName)
        : skin(makeSkin(skinName, &form)), frame(new TbsBusinessSkinForm(&form))
    {
        form.setWindowTitle(QStringLiteral("Invoice tracks"));
        frame->setSkinData(skin);
        frame->setClientSize(formClientSize);
        form.move(formPlace);
    }

    // Has to come before the helpers that send mouse or key events: windowHandle() is null until
    // the form has a native window, and keys go by the focus, which needs an active window.
    // Returns false when the window does not become active in time, which is why the tests wrap it
    // in QVERIFY.
    bool showActive()
    {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }

    // Looks the button up by object name at any depth below the frame. An unknown name gives null,
    // and click() and captionTextArea() use the result without checking it.
    CaptionBarButton *button(const QString &name) const { return frame->findChild<CaptionBarButton *>(name); }
    // Null until the form has been shown, since the native window is made then.
    QWindow *window() { return form.windowHandle(); }

    CloseCountingForm form;
    // Null when the fixture was built with "none". Tests that read pictures from it or load into
    // it therefore use a named skin.
    TbsSkinData *skin;
    TbsBusinessSkinForm *frame;
};

// The frame's widths around the client area, caption bar included, of each
// skin the frame is tried with (no skin draws the default frame).
struct FrameMetrics {
    // Left border, and top border plus caption height: where the client area starts within the
    // frame.
    QPoint clientTopLeft;
    // What the frame adds to the client size, both borders across, and both borders plus the
    // caption bar down. It is also the smallest outer size, and its height is that of a rolled-up
    // form.
    QSize extent;
};

// Repeats by hand what the frame should work out from the skin, so that the tests do not check the
// frame against itself. The wide skin's Border=2,3,5,7 is left, top, right, bottom, and its
// caption is 30 high: client at (2, 33), extent 7x40. Every other name, "none" included, gets a 4
// px border and a 22 px caption: client at (4, 26), extent 8x30. A new skin with other metrics
// needs a branch here.
FrameMetrics metricsOf(const QString &skinName)
{
    if (skinName == QLatin1String("wide"))
        return {{2, 3 + 30}, {2 + 5, 3 + 30 + 7}};
    return {{4, 4 + 22}, {4 + 4, 4 + 22 + 4}};
}

// `window` must be an ancestor of `widget`, as mapTo() requires. The result is in the coordinates
// that QTest's QWindow functions expect.
QPoint centreOf(const QWidget *widget, const QWidget *window) { return widget->mapTo(window, widget->rect().center()); }

// The part of the caption bar between the system menu button and the
// buttons on the right, where the caption text goes.
QRect captionTextArea(const FramedForm &framed)
{
    // Starts with the full bar and pulls the right end in to just before the leftmost button that
    // is not hidden, whatever order the buttons stand in. A button starting at x = 150 leaves 149
    // as the last column. The test is isHidden(), not isVisible(), because isVisible() is also
    // false for a button whose window is not shown yet.
    const QRect bar = framed.frame->captionBarRect();
    int right = bar.right();
    for (const char *name : {"minimizeButton", "maximizeButton", "rollUpButton", "closeButton"}) {
        if (const CaptionBarButton *each = framed.button(QLatin1String(name)); !each->isHidden())
            right = std::min(right, each->geometry().left() - 1);
    }
    // The system menu button is taken as the left limit without asking whether it is hidden,
    // unlike the buttons on the right.
    const int left = framed.button(QStringLiteral("sysMenuButton"))->geometry().right() + 1;
    // QRect's edges are inclusive, hence the + 1: from column 24 to column 149 is 126 columns. The
    // translation turns the frame's coordinates into the form's, which is what mouse events and
    // grabbed images use.
    return QRect(left, bar.top(), right - left + 1, bar.height())
        .translated(framed.frame->mapTo(&framed.form, QPoint()));
}

// A point on the caption bar's text, clear of every button.
QPoint captionSpot(const FramedForm &framed) { return captionTextArea(framed).center(); }

// A point on the frame's border (jade's, 4 px all round), in the form: the
// middle of an edge ("left", "top", "right", "bottom"), an outer corner
// ("top-left", "bottom-right"), or a corner's grip away from the corner
// ("top-right along the top", "bottom-left down the left").
QPoint borderSpot(const QWidget &form, const QString &where)
{
    // With the jade form at 208x180, "right" is (206, 90) and "bottom" is (104, 178), both inside
    // the 4 px border. "top-right along the top" is (196, 2), well outside the 4x4 corner square,
    // so it finds a diagonal pointer only if the corner's grip reaches further along the edge than
    // the border is thick.
    const int w = form.width();
    const int h = form.height();
    const QHash<QString, QPoint> spots{
        {QStringLiteral("left"), {1, h / 2}},
        {QStringLiteral("top"), {w / 2, 1}},
        {QStringLiteral("right"), {w - 2, h / 2}},
        {QStringLiteral("bottom"), {w / 2, h - 2}},
        {QStringLiteral("top-left"), {1, 1}},
        {QStringLiteral("bottom-right"), {w - 1, h - 1}},
        {QStringLiteral("top-right along the top"), {w - 12, 2}},
        {QStringLiteral("bottom-left down the left"), {2, h - 12}},
    };
    // A name that is not in the table gives (0, 0), which lies on the top-left corner, so a
    // misspelt row would act there instead of failing here.
    return spots.value(where);
}

// Counts the focus leaving a widget for another control, what a grid takes
// as the user leaving it (a popup menu taking the focus for a while is not).
class FocusOutCounter : public QObject {
public:
    // Becomes a child of the widget it watches, so it goes when the widget goes and needs no
    // delete. Counting starts with the construction: create it once the widget has the focus it is
    // meant to keep.
    explicit FocusOutCounter(QWidget *watched) : QObject(watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    // Returns false in every case, so the watched widget still receives its events and behaves as
    // it would without the counter.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The cast is sound because the type is tested first and && stops there for other events.
        // Leaving out the popup reason lets a test open the system menu without adding to the
        // count.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            ++count;
        return false;
    }
};

// Types `text` as keys into `window`, which hands them to its focus widget.
void typeInto(QWindow *window, const char *text)
{
    // Sends to the window and not to a widget, so the keys take the route of real typing and
    // whatever the frame does with the focus applies. Stops at the terminating zero, so an empty
    // text sends nothing.
    for (const char *each = text; *each; ++each)
        QTest::keyClick(window, *each);
}

// Clicks the window at the button's centre and lets Qt find the widget there. A button that is
// covered or lies outside the form would miss its click, which a click sent straight to the button
// would hide.
void click(FramedForm &framed, const QString &buttonName)
{
    QTest::mouseClick(framed.window(), Qt::LeftButton, {}, centreOf(framed.button(buttonName), &framed.form));
}

// Opens the system menu from its caption-bar button and clicks `item` in it;
// false when the menu does not open or the item is not there to click.
bool chooseFromSystemMenu(FramedForm &framed, const QString &item)
{
    // The menu is opened by the mouse as a user would, not by a call, so each menu step also
    // exercises the button. The menu's window has to be on screen before windowHandle() and
    // actionGeometry() are of use below, hence the wait.
    click(framed, QStringLiteral("sysMenuButton"));
    QMenu *menu = framed.frame->systemMenu();
    if (!QTest::qWaitForWindowExposed(menu))
        return false;
    auto *action = menu->findChild<QAction *>(item);
    // A menu left open would take the mouse and keyboard from the steps that follow, so it is
    // closed before the failure is reported.
    if (!action || !action->isEnabled()) {
        menu->hide();
        return false;
    }
    // The menu is a window of its own, so an action's geometry within the menu is already in
    // window coordinates. A click that triggers an item closes the menu; one still open means that
    // the click did not take, and the step counts as failed.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return !menu->isVisible();
}

// Presses on `from` (in the form's window), moves by `distance` in a few
// steps and releases. Positions are taken from the screen, since the form
// may move under the mouse.
void drag(QWindow *window, const QPoint &from, const QPoint &distance)
{
    // Fixed on the screen once, before anything moves. Each target is then mapped into the window
    // afresh: if a form dragged by (57, 33) has followed the first step of (14, 8), the same
    // screen point maps back to `from`. Positions computed once within the window would count the
    // form's own movement twice.
    const QPoint start = window->mapToGlobal(from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // The last step is distance * 4 / 4, the exact distance, so rounding in the earlier steps does
    // not add up.
    constexpr int steps = 4;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, window->mapFromGlobal(start + distance * step / steps));
    // Releases where the last move ended, so the release brings no movement of its own.
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(start + distance));
}

// Runs one user step on the framed form: "click <button>", "menu <item>",
// "double-click caption", "double-click client"; false when it could not.
bool perform(FramedForm &framed, const QString &step)
{
    // Everything after the first space: "click closeButton" gives "closeButton". The double-click
    // steps are compared whole and do not use it.
    const QString what = step.section(QLatin1Char(' '), 1);
    // A click step reports success whatever the click led to, so the test has to check the
    // outcome. Menu steps do report an item that is disabled or absent.
    if (step.startsWith(QLatin1String("click "))) {
        click(framed, what);
        return true;
    }
    if (step.startsWith(QLatin1String("menu ")))
        return chooseFromSystemMenu(framed, what);
    if (step == QLatin1String("double-click caption")) {
        QTest::mouseDClick(framed.window(), Qt::LeftButton, {}, captionSpot(framed));
        return true;
    }
    if (step == QLatin1String("double-click client")) {
        QTest::mouseDClick(framed.window(), Qt::LeftButton, {}, centreOf(framed.frame->clientArea(), &framed.form));
        return true;
    }
    // An unknown step fails the test that asked for it. Were it passed over, a misspelt row could
    // succeed by doing nothing.
    return false;
}

// `picture` drawn over a magenta ground. The skin's pictures are partly
// transparent: what a widget draws is compared over the same ground, without
// the background that QWidget::grab() would put under it.
QImage onMagenta(const QSize &size, const SkinPicture &picture)
{
    // The same format as in renderedOnMagenta(), since comparing two QImages takes the format into
    // account as well as the pixels.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    picture.draw(painter, QRect(QPoint(0, 0), size));
    return image;
}

// Like the fixture's rendered() but in the format of onMagenta(), so that the two images can be
// compared whole. DrawChildren without DrawWindowBackground keeps the palette's background from
// covering the magenta, and the empty region means the whole widget.
QImage renderedOnMagenta(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The first and last columns of `area` with a pixel near `color`: the
// horizontal extent of text drawn in that colour.
std::pair<int, int> inkColumns(const QImage &image, const QRect &area, const QColor &color)
{
    // Tests strips one pixel wide from left to right. The first hit fixes `first`, later hits move
    // `last`, so the gaps between letters and words are included. Both ends are inclusive: (10,
    // 12) is three columns. Without a hit the result is (-1, -1), which callers have to check
    // before taking a width.
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        if (pixelsNear(image, QRect(x, area.top(), 1, area.height()), color, 60) > 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

} // namespace

class TestBusinessSkinForm : public QObject {
    Q_OBJECT

private slots:
    void captionButtonsDrawnFromSkin_data();
    void captionButtonsDrawnFromSkin();
    void captionButtonsFitTheCaptionBar_data();
    void captionButtonsFitTheCaptionBar();
    void systemMenuItems();
    void menuItemHeight_data();
    void menuItemHeight();
    void systemMenuDrawnFromSkin_data();
    void systemMenuDrawnFromSkin();
    void systemMenuSeparatorInTheSkinsBevelColours_data();
    void systemMenuSeparatorInTheSkinsBevelColours();
    void altSpaceOpensTheSystemMenu_data();
    void altSpaceOpensTheSystemMenu();
    void closePaths_data();
    void closePaths();
    void windowStates_data();
    void windowStates();
    void hiddenButton_data();
    void hiddenButton();
    void dragging_data();
    void dragging();
    void resizing_data();
    void resizing();
    void rolledUpKeyboard_data();
    void rolledUpKeyboard();
    void clientSize_data();
    void clientSize();
    void skinChangeKeepsClientSize_data();
    void skinChangeKeepsClientSize();
    void captionColours_data();
    void captionColours();
    void captionFont();
};

// Eleven rows per skin: five buttons at rest and six states reached by steps or by the mouse.
// "before" holds steps for perform(), separated by a comma and a space, and may be empty.
void TestBusinessSkinForm::captionButtonsDrawnFromSkin_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<CaptionButton>("picture");
    QTest::addColumn<ButtonLook>("look");
    // Pairs each button's object name with the picture it shows at rest. Restore and RollDown are
    // not listed because they have no button of their own: the maximise and roll-up buttons show
    // them in other window states.
    const QList<std::pair<const char *, CaptionButton>> buttons{
        {"sysMenuButton", CaptionButton::SysMenu},   {"minimizeButton", CaptionButton::Minimize},
        {"maximizeButton", CaptionButton::Maximize}, {"rollUpButton", CaptionButton::RollUp},
        {"closeButton", CaptionButton::Close},
    };
    for (const char *skin : {"jade", "ember"}) {
        for (const auto &[name, kind] : buttons)
            QTest::addRow("%s, %s", skin, name) << skin << name << "" << false << kind << ButtonLook::Normal;
        QTest::addRow("%s, maximised: maximizeButton shows Restore", skin)
            << skin << "maximizeButton"
            << "click maximizeButton" << false << CaptionButton::Restore << ButtonLook::Normal;
        QTest::addRow("%s, rolled up: rollUpButton shows RollDown", skin)
            << skin << "rollUpButton"
            << "click rollUpButton" << false << CaptionButton::RollDown << ButtonLook::Normal;
        // The button was just clicked and the mouse is still on it: the picture must be both the
        // new one, RollDown, and the active look.
        QTest::addRow("%s, rolled up: rollUpButton under the mouse", skin)
            << skin << "rollUpButton"
            << "click rollUpButton" << true << CaptionButton::RollDown << ButtonLook::Active;
        // Maximises through the menu, so the roll-up button is the one button clicked besides the
        // menu's.
        QTest::addRow("%s, rolled up from maximised: rollUpButton shows RollDown", skin)
            << skin << "rollUpButton"
            << "menu maximizeItem, click rollUpButton" << false << CaptionButton::RollDown << ButtonLook::Normal;
        QTest::addRow("%s, rolled down again: rollUpButton shows RollUp", skin)
            << skin << "rollUpButton"
            << "click rollUpButton, click rollUpButton" << false << CaptionButton::RollUp << ButtonLook::Normal;
        QTest::addRow("%s, closeButton under the mouse", skin)
            << skin << "closeButton"
            << "" << true << CaptionButton::Close << ButtonLook::Active;
    }
}

void TestBusinessSkinForm::captionButtonsDrawnFromSkin()
{
    QFETCH(QString, skin);
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(bool, hovered);
    QFETCH(CaptionButton, picture);
    QFETCH(ButtonLook, look);
    FramedForm framed(skin);
    QVERIFY(framed.showActive());
    // The platform draws no frame of its own.
    QVERIFY(framed.form.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Empty parts have to be skipped: splitting "" would otherwise yield one empty step, which
    // perform() refuses.
    for (const QString &step : before.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        QVERIFY2(perform(framed, step), qPrintable(step));

    CaptionBarButton *button = framed.button(name);
    QVERIFY(button);
    QVERIFY(button->isVisible());
    if (hovered) {
        // Into the window first, then onto the button. A move to where the
        // mouse already is goes nowhere: the way in is a spot no other step
        // leaves the mouse on.
        QTest::mouseMove(framed.window(), captionTextArea(framed).topLeft() + QPoint(2, 2));
        QTest::mouseMove(framed.window(), centreOf(button, &framed.form));
        // Enter and leave events may arrive a little after the move, so the state is polled, not
        // read once.
        QTRY_VERIFY(button->underMouse());
    } else {
        // Away from a button the steps before may have clicked.
        QTest::mouseMove(framed.window(), captionSpot(framed));
        QTRY_VERIFY(!button->underMouse());
    }
    // The expected image comes from the skin data itself, drawn by onMagenta(), so no reference
    // images are kept. A null picture would compare a button with bare magenta, hence the check
    // before the comparison.
    const SkinPicture expected = framed.skin->captionButton(picture, look);
    QVERIFY(!expected.isNull());
    // The button has to take its picture's size. Checked separately because onMagenta() draws the
    // picture at the button's size, where a scaled picture would still match a wrongly sized
    // button scaled alike.
    QCOMPARE(button->size(), expected.size());
    QCOMPARE(renderedOnMagenta(button), onMagenta(button->size(), expected));
}

void TestBusinessSkinForm::captionButtonsFitTheCaptionBar_data()
{
    QTest::addColumn<QString>("skin");
    for (const char *skin : {"none", "jade", "ember", "wide"})
        QTest::newRow(skin) << skin;
}

void TestBusinessSkinForm::captionButtonsFitTheCaptionBar()
{
    QFETCH(QString, skin);
    FramedForm framed(skin);
    QVERIFY(framed.showActive());
    const QRect bar = framed.frame->captionBarRect();
    // Ties the bar to the client area: with jade and a bar 22 high, (4, 26) less (0, 22) puts it
    // at (4, 4), just inside the border.
    QCOMPARE(bar.topLeft(), metricsOf(skin).clientTopLeft - QPoint(0, bar.height()));
    // bottom() is the last row inside the bar, so the client area starts one row below it, with no
    // gap and no overlap.
    QCOMPARE(bar.bottom() + 1, framed.frame->clientArea()->geometry().top());

    const QRect sysMenu = framed.button(QStringLiteral("sysMenuButton"))->geometry();
    // Every button is compared with all those placed before it, so by the end each pair has been
    // checked once, the system menu button included.
    QList<QRect> taken{sysMenu};
    for (const char *name : {"rollUpButton", "minimizeButton", "maximizeButton", "closeButton"}) {
        const QRect place = framed.button(QLatin1String(name))->geometry();
        QVERIFY2(bar.contains(place), name);
        QVERIFY2(place.left() > sysMenu.right(), name);
        for (const QRect &other : taken)
            QVERIFY2(!other.intersects(place), name);
        taken.append(place);
    }
    QVERIFY(bar.contains(sysMenu));
}

void TestBusinessSkinForm::systemMenuItems()
{
    FramedForm framed(QStringLiteral("jade"));
    QVERIFY(framed.showActive());
    QMenu *menu = framed.frame->systemMenu();

    click(framed, QStringLiteral("sysMenuButton"));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // It drops down from its button.
    const QWidget *sysMenuButton = framed.button(QStringLiteral("sysMenuButton"));
    // Compared on the screen, because the menu and the form are separate windows. Two pixels
    // either way are allowed.
    QVERIFY(std::abs(menu->geometry().top() - sysMenuButton->mapToGlobal(sysMenuButton->rect().bottomLeft()).y()) <= 2);

    QStringList texts;
    QAction *close = nullptr;
    for (QAction *each : menu->actions()) {
        // Separators carry no text and are passed over, so the list below fixes the items and
        // their order but not where the separators stand.
        if (each->isSeparator())
            continue;
        texts.append(each->text());
        if (each->text() == QLatin1String("&Close"))
            close = each;
    }
    QCOMPARE(texts, (QStringList{"&Restore", "Mi&nimize", "Ma&ximize", "Ro&llUp", "&Close"}));
    QVERIFY(close);
    // The portable form reads the same on every platform and in every language, unlike the native
    // text of a shortcut.
    QCOMPARE(close->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Alt+F4"));
    menu->hide();
}

void TestBusinessSkinForm::menuItemHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("setAfterShown");
    QTest::newRow("the default, 20") << 20 << false;
    QTest::newRow("26, set before the menu shows") << 26 << false;
    QTest::newRow("26, set after the menu has shown") << 26 << true;
}

void TestBusinessSkinForm::menuItemHeight()
{
    QFETCH(int, height);
    QFETCH(bool, setAfterShown);
    FramedForm framed(QStringLiteral("jade"));
    QVERIFY(framed.showActive());
    QMenu *menu = framed.frame->systemMenu();
    // Showing the menu once lets it lay out its items at the default height. The height set
    // afterwards must replace that layout at the next opening.
    if (setAfterShown) {
        click(framed, QStringLiteral("sysMenuButton"));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menu->hide();
    }
    // The row for 20 leaves the setter uncalled, so it tests the frame's own default and not a
    // value it was given.
    if (height != 20)
        framed.frame->setMenuItemHeight(height);

    click(framed, QStringLiteral("sysMenuButton"));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    for (QAction *each : menu->actions()) {
        if (!each->isSeparator())
            QCOMPARE(menu->actionGeometry(each).height(), height);
    }
    menu->hide();
}

void TestBusinessSkinForm::systemMenuDrawnFromSkin_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<QString>("picture");
    for (const char *skin : {"jade", "ember"}) {
        QTest::addRow("%s, an item", skin) << skin << false << "ItemPicture";
        QTest::addRow("%s, the highlighted item", skin) << skin << true << "SelectedItemPicture";
    }
}

void TestBusinessSkinForm::systemMenuDrawnFromSkin()
{
    QFETCH(QString, skin);
    QFETCH(bool, highlighted);
    QFETCH(QString, picture);
    FramedForm framed(skin);
    QVERIFY(framed.showActive());
    QMenu *menu = framed.frame->systemMenu();
    click(framed, QStringLiteral("sysMenuButton"));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    auto *item = menu->findChild<QAction *>(QStringLiteral("maximizeItem"));
    // Set explicitly both ways: the click that opened the menu may have left some item active, and
    // null clears that.
    menu->setActiveAction(highlighted ? item : nullptr);

    const QRect place = menu->actionGeometry(item);
    // The picture is looked up by name in the skin's "menu" section, the plain or the selected one
    // according to the row.
    const SkinPicture expected = framed.skin->control(QStringLiteral("menu")).picture(picture);
    QVERIFY(!expected.isNull());
    const QImage drawn = onMagenta(place.size(), expected);
    // The whole menu is drawn and the item's part cut out, so a point has the same coordinates in
    // `shown` as in `drawn`, which is the size of the item alone.
    const QImage shown = renderedOnMagenta(menu).copy(place);
    menu->hide();
    // Near the right end of the item, clear of its text and of the
    // picture's (partly transparent) edges.
    const QPoint probe(place.width() - 6, place.height() / 2);
    QCOMPARE(shown.pixelColor(probe), drawn.pixelColor(probe));
}

void TestBusinessSkinForm::systemMenuSeparatorInTheSkinsBevelColours_data()
{
    QTest::addColumn<QString>("skin");
    QTest::newRow("jade") << "jade";
    QTest::newRow("ember") << "ember";
}

void TestBusinessSkinForm::systemMenuSeparatorInTheSkinsBevelColours()
{
    QFETCH(QString, skin);
    FramedForm framed(skin);
    QVERIFY(framed.showActive());
    QMenu *menu = framed.frame->systemMenu();
    click(framed, QStringLiteral("sysMenuButton"));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction *separator = nullptr;
    for (QAction *each : menu->actions())
        if (each->isSeparator())
            separator = each;
    QVERIFY(separator);
    const QRect place = menu->actionGeometry(separator);
    const QImage shown = renderedOnMagenta(menu);
    menu->hide();
    const SkinControl bevel = framed.skin->control(QStringLiteral("panel"));
    const QPoint middle(place.center().x(), place.center().y());
    QCOMPARE(shown.pixelColor(middle), bevel.color(QStringLiteral("ShadowColor"), QColor()));
    QCOMPARE(shown.pixelColor(middle + QPoint(0, 1)), bevel.color(QStringLiteral("LightColor"), QColor()));
}

void TestBusinessSkinForm::altSpaceOpensTheSystemMenu_data()
{
    QTest::addColumn<QString>("focus"); // "form", "control" or "line edit"
    QTest::addColumn<bool>("rolledUp");
    QTest::newRow("the form focused") << "form" << false;
    QTest::newRow("a control of the client focused") << "control" << false;
    QTest::newRow("a line edit focused, as a grid's open cell editor") << "line edit" << false;
    QTest::newRow("rolled up") << "control" << true;
}

void TestBusinessSkinForm::altSpaceOpensTheSystemMenu()
{
    QFETCH(QString, focus);
    QFETCH(bool, rolledUp);
    FramedForm framed(QStringLiteral("ember"));
    QWidget *control = focus == QLatin1String("line edit") ? new QLineEdit(framed.frame->clientArea())
                                                           : new QWidget(framed.frame->clientArea());
    control->setFocusPolicy(Qt::StrongFocus);
    QVERIFY(framed.showActive());
    if (focus != QLatin1String("form")) {
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
    }
    if (rolledUp)
        framed.frame->rollUp();
    QWidget *focused = QApplication::focusWidget();

    QTest::keyClick(framed.window(), Qt::Key_Space, Qt::AltModifier);
    QMenu *menu = framed.frame->systemMenu();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // Under the caption bar's icon, as a click on it opens the menu.
    const QWidget *icon = framed.button(QStringLiteral("sysMenuButton"));
    QCOMPARE(menu->pos(), icon->mapToGlobal(QPoint(0, icon->height())));

    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(framed.form.closeRequests, 0);
    QTRY_COMPARE(QApplication::focusWidget(), focused);
}

void TestBusinessSkinForm::closePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("rolledUp");
    // Five ways to close, each tried on the open and on the rolled-up form: ten rows.
    for (bool rolledUp : {false, true}) {
        const char *state = rolledUp ? ", rolled up" : "";
        QTest::addRow("close button%s", state) << "close button" << rolledUp;
        QTest::addRow("system menu Close%s", state) << "menu Close" << rolledUp;
        QTest::addRow("Alt+F4%s", state) << "Alt+F4" << rolledUp;
        QTest::addRow("Alt+F4 with the client's control focused%s", state) << "Alt+F4 in client" << rolledUp;
        QTest::addRow("Alt+F4 with the system menu open%s", state) << "Alt+F4 in menu" << rolledUp;
    }
}

void TestBusinessSkinForm::closePaths()
{
    QFETCH(QString, path);
    QFETCH(bool, rolledUp);
    FramedForm framed(QStringLiteral("ember"));
    // A plain QWidget takes no focus until it is given a policy. It is created before the form is
    // shown because a child added to a visible parent stays hidden until it is shown itself.
    auto *control = new QWidget(framed.frame->clientArea());
    control->setFocusPolicy(Qt::StrongFocus);
    QVERIFY(framed.showActive());
    // The focus has to be set before rolling up: rolling up hides the client area, and a hidden
    // widget cannot take the focus.
    if (path == QLatin1String("Alt+F4 in client")) {
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
    }
    if (rolledUp)
        framed.frame->rollUp();
    // Taken after rolling up, so that the later comparison shows that the close request changed
    // nothing, whichever state the form was in.
    const QRect before = framed.form.geometry();

    if (path == QLatin1String("close button")) {
        click(framed, QStringLiteral("closeButton"));
    } else if (path == QLatin1String("menu Close")) {
        QVERIFY(chooseFromSystemMenu(framed, QStringLiteral("closeItem")));
    } else {
        QWindow *target = framed.window();
        if (path == QLatin1String("Alt+F4 in menu")) {
            click(framed, QStringLiteral("sysMenuButton"));
            QVERIFY(QTest::qWaitForWindowExposed(framed.frame->systemMenu()));
            // An open menu is a separate popup window that takes the keyboard, so the key is sent
            // there as the platform would send it.
            target = framed.frame->systemMenu()->windowHandle();
        }
        QTest::keyClick(target, Qt::Key_F4, Qt::AltModifier);
    }

    // Exactly one: 0 means that the path does not ask, 2 that the same input was handled twice,
    // for instance by the menu's shortcut and by the window.
    QCOMPARE(framed.form.closeRequests, 1);
    QVERIFY(framed.form.isVisible());
    QCOMPARE(framed.form.geometry(), before);
    QVERIFY(!framed.form.isMinimized());
    QCOMPARE(framed.frame->isRolledUp(), rolledUp);
    QVERIFY(!framed.frame->isMaximized());
}

void TestBusinessSkinForm::windowStates_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("state");
    // The rows fix how rolled up and maximised combine. From rolled up over maximised, the roll-up
    // button, the menu's Restore and the menu's Maximize undo just the roll-up and end maximised,
    // and a second Restore gives the normal form. The maximise button and a double-click on the
    // caption leave both states at once. Maximising a form rolled up from normal drops the
    // roll-up, and restoring it then gives the normal form, not the rolled-up one.
    const struct {
        const char *name;
        QStringList steps;
        const char *state;
    } cases[] = {
        {"roll-up button", {"click rollUpButton"}, "rolled up"},
        {"roll-up button twice", {"click rollUpButton", "click rollUpButton"}, "normal"},
        {"menu RollUp", {"menu rollUpItem"}, "rolled up"},
        {"menu RollUp, then Restore", {"menu rollUpItem", "menu restoreItem"}, "normal"},
        {"maximise button", {"click maximizeButton"}, "maximised"},
        {"maximise button twice", {"click maximizeButton", "click maximizeButton"}, "normal"},
        {"menu Maximize", {"menu maximizeItem"}, "maximised"},
        {"menu Maximize, then Restore", {"menu maximizeItem", "menu restoreItem"}, "normal"},
        {"double-click on the caption", {"double-click caption"}, "maximised"},
        {"double-click on the caption twice", {"double-click caption", "double-click caption"}, "normal"},
        {"double-click on the client area", {"double-click client"}, "normal"},
        {"rolled up, then maximised", {"click rollUpButton", "click maximizeButton"}, "maximised"},
        {"rolled up, maximised, restored",
         {"click rollUpButton", "click maximizeButton", "click maximizeButton"},
         "normal"},
        {"maximised, then rolled up", {"click maximizeButton", "click rollUpButton"}, "rolled up from maximised"},
        {"maximised, menu RollUp", {"menu maximizeItem", "menu rollUpItem"}, "rolled up from maximised"},
        {"maximised, rolled up, rolled down",
         {"click maximizeButton", "click rollUpButton", "click rollUpButton"},
         "maximised"},
        {"maximised, rolled up, menu Restore",
         {"click maximizeButton", "click rollUpButton", "menu restoreItem"},
         "maximised"},
        {"maximised, rolled up, menu Maximize",
         {"click maximizeButton", "click rollUpButton", "menu maximizeItem"},
         "maximised"},
        {"maximised, rolled up, menu Restore twice",
         {"click maximizeButton", "click rollUpButton", "menu restoreItem", "menu restoreItem"},
         "normal"},
        {"maximised, rolled up, the maximise button's Restore",
         {"click maximizeButton", "click rollUpButton", "click maximizeButton"},
         "normal"},
        {"maximised, rolled up, double-click on the caption",
         {"click maximizeButton", "click rollUpButton", "double-click caption"},
         "normal"},
        {"rolled up, double-click on the caption", {"click rollUpButton", "double-click caption"}, "maximised"},
        {"minimise button", {"click minimizeButton"}, "minimised"},
        {"menu Minimize", {"menu minimizeItem"}, "minimised"},
    };
    for (const char *skin : {"jade", "wide"}) {
        for (const auto &each : cases)
            QTest::addRow("%s: %s", skin, each.name) << skin << each.steps << each.state;
    }
}

void TestBusinessSkinForm::windowStates()
{
    QFETCH(QString, skin);
    QFETCH(QStringList, steps);
    QFETCH(QString, state);
    FramedForm framed(skin);
    QVERIFY(framed.showActive());
    // Read after showing and before the steps: this is the place and size that "normal" has to
    // return to exactly.
    const QRect normal = framed.form.geometry();
    const FrameMetrics metrics = metricsOf(skin);
    QCOMPARE(normal.size(), formClientSize + metrics.extent);

    for (const QString &step : steps)
        QVERIFY2(perform(framed, step), qPrintable(step));

    QWidget *client = framed.frame->clientArea();
    const auto item = [&framed](const char *name) { return framed.frame->systemMenu()->findChild<QAction *>(name); };
    QCOMPARE(framed.form.closeRequests, 0);
    // The prefix covers both rolled-up states, and the next line both maximised ones, so "rolled
    // up from maximised" sets both flags.
    const bool rolledUp = state.startsWith(QLatin1String("rolled up"));
    const bool maximised = state == QLatin1String("maximised") || state == QLatin1String("rolled up from maximised");
    // The screen without its panels and docks, which is what a maximised form may cover.
    const QRect available = framed.form.screen()->availableGeometry();
    QCOMPARE(framed.form.isMinimized(), state == QLatin1String("minimised"));
    QCOMPARE(framed.frame->isRolledUp(), rolledUp);
    QCOMPARE(framed.frame->isMaximized(), maximised);
    // Menu items follow the state: Restore needs something to undo, RollUp is off once rolled up,
    // and Maximize is off just for a form that is maximised and open. Rolled up from maximised it
    // stays on, since choosing it unrolls the form.
    QCOMPARE(item("restoreItem")->isEnabled(), rolledUp || maximised);
    QCOMPARE(item("rollUpItem")->isEnabled(), !rolledUp);
    QCOMPARE(item("maximizeItem")->isEnabled(), state != QLatin1String("maximised"));
    if (state == QLatin1String("rolled up")) {
        // Only the caption bar and the border are left, where the form was.
        QCOMPARE(framed.form.geometry(), QRect(normal.topLeft(), QSize(normal.width(), metrics.extent.height())));
        // With jade the form is now 208x30 at (100, 80): the width stays and the height is that of
        // the frame alone.
        QVERIFY(!client->isVisible());
    } else if (state == QLatin1String("rolled up from maximised")) {
        QCOMPARE(framed.form.geometry(), QRect(available.topLeft(), QSize(available.width(), metrics.extent.height())));
        QVERIFY(!client->isVisible());
    } else if (state == QLatin1String("maximised")) {
        QCOMPARE(framed.form.geometry(), available);
        QVERIFY(client->isVisible());
        // The form's geometry changes at once, but the client area may get its size from a later
        // layout event, so this comparison is retried.
        QTRY_COMPARE(client->size(), available.size() - metrics.extent);
    } else if (state == QLatin1String("normal")) {
        QCOMPARE(framed.form.geometry(), normal);
        QVERIFY(client->isVisible());
        QTRY_COMPARE(client->size(), formClientSize);
    }
}

void TestBusinessSkinForm::hiddenButton_data()
{
    QTest::addColumn<CaptionButton>("hidden");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("item");
    QTest::newRow("minimise") << CaptionButton::Minimize << "minimizeButton"
                              << "minimizeItem";
    QTest::newRow("maximise") << CaptionButton::Maximize << "maximizeButton"
                              << "maximizeItem";
    QTest::newRow("roll-up") << CaptionButton::RollUp << "rollUpButton"
                             << "rollUpItem";
}

void TestBusinessSkinForm::hiddenButton()
{
    QFETCH(CaptionButton, hidden);
    QFETCH(QString, name);
    QFETCH(QString, item);
    FramedForm framed(QStringLiteral("jade"));
    // Hidden before the form is shown, so the first layout of the caption bar already has to leave
    // the button out.
    framed.frame->setCaptionButtonVisible(hidden, false);
    QVERIFY(framed.showActive());
    const QRect normal = framed.form.geometry();

    QVERIFY(!framed.button(name)->isVisible());
    QVERIFY(!framed.frame->systemMenu()->findChild<QAction *>(item)->isEnabled());
    // The close button keeps its place at the right end; the others close up.
    QCOMPARE(framed.button(QStringLiteral("closeButton"))->geometry().right(),
             framed.frame->captionBarRect().right() - 4);
    // Computed without the hidden button, so the caption text may use the room it left, but must
    // still end before the close button.
    const QRect caption = captionTextArea(framed);
    QVERIFY(!caption.intersects(framed.button(QStringLiteral("closeButton"))->geometry()));

    QVERIFY(perform(framed, QStringLiteral("double-click caption")));
    // Hiding the maximise button also takes the double-click away, while hiding one of the others
    // leaves it working.
    QCOMPARE(framed.frame->isMaximized(), hidden != CaptionButton::Maximize);
    if (hidden == CaptionButton::Maximize)
        QCOMPARE(framed.form.geometry(), normal);
}

void TestBusinessSkinForm::dragging_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QPoint>("distance");
    QTest::addColumn<bool>("moves");
    QTest::newRow("caption, right and down") << "caption"
                                             << "" << QPoint(57, 33) << true;
    QTest::newRow("caption, left and up") << "caption"
                                          << "" << QPoint(-41, -29) << true;
    QTest::newRow("caption of the rolled-up form") << "caption"
                                                   << "click rollUpButton" << QPoint(30, 45) << true;
    QTest::newRow("caption of the maximised form") << "caption"
                                                   << "click maximizeButton" << QPoint(30, 45) << false;
    QTest::newRow("client area") << "client"
                                 << "" << QPoint(30, 45) << false;
    QTest::newRow("a caption-bar button") << "sysMenuButton"
                                          << "" << QPoint(30, 45) << false;
}

void TestBusinessSkinForm::dragging()
{
    QFETCH(QString, where);
    QFETCH(QString, before);
    QFETCH(QPoint, distance);
    QFETCH(bool, moves);
    FramedForm framed(QStringLiteral("jade"));
    QVERIFY(framed.showActive());
    const QRect normal = framed.form.geometry();
    if (!before.isEmpty())
        QVERIFY(perform(framed, before));
    // Differs from `normal` when a step came first. The drag is measured from here, and `normal`
    // is kept to tell where a rolled-up form has to unroll.
    const QRect start = framed.form.geometry();

    QPoint from;
    if (where == QLatin1String("caption"))
        from = captionSpot(framed);
    else if (where == QLatin1String("client"))
        from = centreOf(framed.frame->clientArea(), &framed.form);
    else
        from = centreOf(framed.button(where), &framed.form);
    drag(framed.window(), from, distance);

    // Moves by the full distance or not at all, and the size stays. The plain form dragged by (57,
    // 33) goes from (100, 80) to (157, 113).
    QCOMPARE(framed.form.geometry(), start.translated(moves ? distance : QPoint()));
    if (framed.frame->isRolledUp()) {
        // A rolled-up form unrolls where it was dragged to.
        framed.frame->restore();
        // The restored form must not jump back: rolled up at (100, 80) and dragged by (30, 45), it
        // opens at (130, 125) with its full 208x180.
        QCOMPARE(framed.form.geometry(), normal.translated(distance));
    }
    QCOMPARE(framed.form.closeRequests, 0);
}

void TestBusinessSkinForm::resizing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QPoint>("distance");
    QTest::addColumn<Qt::CursorShape>("pointer");
    QTest::addColumn<QRect>("resized"); // null: the form stays as it was

    // The jade frame's form: border 4 px, caption bar 22 px.
    const QRect start(formPlace, formClientSize + QSize(8, 30));
    // The edge rows also move across the edge's direction, to show that this part is ignored: the
    // right edge dragged by (40, 25) gets 40 wider and no taller. Rows going past the frame stop
    // at 8 wide or 30 high with the opposite edge fixed. From the left, the right edge stays at
    // column 307, so the form starts at 307 + 1 - 8 = 300; from the top, the bottom stays at row
    // 259 and the form starts at 230.
    const struct {
        const char *name;
        const char *where;
        QPoint distance;
        Qt::CursorShape pointer;
        QRect resized;
    } drags[] = {
        {"right edge", "right", {40, 25}, Qt::SizeHorCursor, start.adjusted(0, 0, 40, 0)},
        {"left edge", "left", {-40, 25}, Qt::SizeHorCursor, start.adjusted(-40, 0, 0, 0)},
        {"bottom edge", "bottom", {25, 30}, Qt::SizeVerCursor, start.adjusted(0, 0, 0, 30)},
        {"top edge", "top", {25, -30}, Qt::SizeVerCursor, start.adjusted(0, -30, 0, 0)},
        {"bottom-right corner", "bottom-right", {40, 30}, Qt::SizeFDiagCursor, start.adjusted(0, 0, 40, 30)},
        {"top-left corner", "top-left", {-40, -30}, Qt::SizeFDiagCursor, start.adjusted(-40, -30, 0, 0)},
        {"top-right corner, its grip along the top",
         "top-right along the top",
         {40, -30},
         Qt::SizeBDiagCursor,
         start.adjusted(0, -30, 40, 0)},
        {"bottom-left corner, its grip down the left",
         "bottom-left down the left",
         {-40, 30},
         Qt::SizeBDiagCursor,
         start.adjusted(-40, 0, 0, 30)},
        {"right edge, shrinking", "right", {-60, -20}, Qt::SizeHorCursor, start.adjusted(0, 0, -60, 0)},
        {"right edge, past the frame's own width",
         "right",
         {-1000, 0},
         Qt::SizeHorCursor,
         QRect(start.topLeft(), QSize(8, start.height()))},
        {"left edge, past the frame's own width",
         "left",
         {1000, 0},
         Qt::SizeHorCursor,
         QRect(start.right() + 1 - 8, start.top(), 8, start.height())},
        {"top edge, past the frame's own height",
         "top",
         {0, 1000},
         Qt::SizeVerCursor,
         QRect(start.left(), start.bottom() + 1 - 30, start.width(), 30)},
    };
    for (const auto &each : drags)
        QTest::newRow(each.name) << "" << each.where << each.distance << each.pointer << each.resized;
    // In these last rows the border is no grip: the pointer stays an arrow and the drag changes
    // nothing.
    QTest::newRow("a maximised form's border") << "click maximizeButton"
                                               << "bottom-right" << QPoint(-40, -30) << Qt::ArrowCursor << QRect();
    QTest::newRow("a rolled-up form's border") << "click rollUpButton"
                                               << "right" << QPoint(40, 0) << Qt::ArrowCursor << QRect();
    QTest::newRow("a form not resizable") << "not resizable"
                                          << "bottom-right" << QPoint(40, 30) << Qt::ArrowCursor << QRect();
}

void TestBusinessSkinForm::resizing()
{
    QFETCH(QString, before);
    QFETCH(QString, where);
    QFETCH(QPoint, distance);
    QFETCH(Qt::CursorShape, pointer);
    QFETCH(QRect, resized);
    FramedForm framed(QStringLiteral("jade"));
    QVERIFY(framed.showActive());
    // Not a user step, so perform() does not know it; it is a setting of the frame and is handled
    // here.
    if (before == QLatin1String("not resizable"))
        framed.frame->setResizable(false);
    else if (!before.isEmpty())
        QVERIFY(perform(framed, before));
    const QRect start = framed.form.geometry();
    // Worked out from the current size, after the step, so that the spot is on the border of the
    // maximised or rolled-up form as well.
    const QPoint spot = borderSpot(framed.form, where);

    // Starts from the caption, so that the move onto the border is a real change of position.
    QTest::mouseMove(framed.window(), captionSpot(framed));
    QTest::mouseMove(framed.window(), spot);
    QTRY_COMPARE(framed.frame->cursor().shape(), pointer);
    if (!framed.frame->isRolledUp()) {
        // Straight from the border into the client area: the arrow there.
        const QPoint inside = centreOf(framed.frame->clientArea(), &framed.form);
        QTest::mouseMove(framed.window(), inside);
        // A widget without a cursor of its own reports its parent's, so the frame's resize pointer
        // could show through to the client area. The widget asked is the one found under the
        // mouse.
        QCOMPARE(framed.form.childAt(inside)->cursor().shape(), Qt::ArrowCursor);
    }
    drag(framed.window(), spot, distance);

    const QRect expected = resized.isNull() ? start : resized;
    // After the right edge is dragged by 40 the form is 248x180 and the client area 240x150 at (4,
    // 26). At the smallest width of 8 the client area is 0 wide.
    QCOMPARE(framed.form.geometry(), expected);
    // The client area follows the frame, as it does on maximise.
    if (!framed.frame->isRolledUp())
        QTRY_COMPARE(framed.frame->clientArea()->geometry(), QRect(QPoint(4, 26), expected.size() - QSize(8, 30)));
    QCOMPARE(framed.form.closeRequests, 0);
    QCOMPARE(framed.frame->isMaximized(), before == QLatin1String("click maximizeButton"));
}

// Each row names the input sent while rolled up, then how the form is rolled up and down again.
// The pairs differ so that the focus is shown to survive every route, through buttons, menu or
// maximising.
void TestBusinessSkinForm::rolledUpKeyboard_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("rollUp");
    QTest::addColumn<QString>("rollDown");
    QTest::newRow("typed text") << "typed text"
                                << "click rollUpButton"
                                << "click rollUpButton";
    QTest::newRow("Enter, Tab and Esc") << "Enter, Tab and Esc"
                                        << "click rollUpButton"
                                        << "click rollUpButton";
    QTest::newRow("an input method's text") << "an input method's text"
                                            << "click rollUpButton"
                                            << "menu restoreItem";
    QTest::newRow("typed text, rolled down by maximising") << "typed text"
                                                           << "menu rollUpItem"
                                                           << "click maximizeButton";
    QTest::newRow("typed text, rolled up from maximised") << "typed text"
                                                          << "click maximizeButton, click rollUpButton"
                                                          << "click rollUpButton";
}

void TestBusinessSkinForm::rolledUpKeyboard()
{
    QFETCH(QString, input);
    QFETCH(QString, rollUp);
    QFETCH(QString, rollDown);
    FramedForm framed(QStringLiteral("jade"));
    // Created before the form is shown, so that it is visible with it and can take the focus.
    auto *editor = new QLineEdit(QStringLiteral("ZZ"), framed.frame->clientArea());
    QVERIFY(framed.showActive());
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    // Gives the editor a selection that the test can look for afterwards, and makes any text that
    // reaches it replace "ZZ", so that a leak shows.
    editor->selectAll();
    // Installed once the editor has the focus, so what counts is what happens from the roll-up on.
    // It belongs to the editor.
    const FocusOutCounter *focusOuts = new FocusOutCounter(editor);

    for (const QString &step : rollUp.split(QStringLiteral(", ")))
        QVERIFY2(perform(framed, step), qPrintable(step));
    QVERIFY(framed.frame->isRolledUp());
    if (input == QLatin1String("typed text")) {
        typeInto(framed.window(), "AB");
    } else if (input == QLatin1String("Enter, Tab and Esc")) {
        // These keys do more than type: Tab moves the focus, and Return and Esc can accept or
        // reject a dialog. The checks below on the visible form and on the focus cover all three.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape})
            QTest::keyClick(framed.window(), key);
    } else {
        // What an input method hands its committed text to: the focus
        // object, past the window.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("AB"));
        // The event needs a receiver: a null focus object would be an invalid target for
        // sendEvent().
        QVERIFY(QGuiApplication::focusObject());
        // Handled before the call returns, and the sender keeps ownership, so the event can live
        // on the stack.
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    }
    // The text typed while the editor was out of sight must not have reached it.
    QCOMPARE(editor->text(), QStringLiteral("ZZ"));
    QVERIFY(framed.form.isVisible());
    QVERIFY(framed.frame->isRolledUp());
    QCOMPARE(framed.form.closeRequests, 0);

    QVERIFY2(perform(framed, rollDown), qPrintable(rollDown));
    QVERIFY(!framed.frame->isRolledUp());
    // The focus is back where it was, the text as selected as it was, and
    // the editor never saw the focus leave.
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->selectedText(), QStringLiteral("ZZ"));
    QCOMPARE(focusOuts->count, 0);
    // Typing is the final proof: with the focus back and "ZZ" still selected, the new text
    // replaces it. A lost selection would give "ZZCD" or the like, and a lost focus would leave
    // "ZZ".
    typeInto(framed.window(), "CD");
    QCOMPARE(editor->text(), QStringLiteral("CD"));
}

void TestBusinessSkinForm::clientSize_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("during");
    for (const char *skin : {"none", "jade", "ember", "wide"}) {
        QTest::addRow("%s, 326x328", skin) << skin << QSize(326, 328) << "normal";
        QTest::addRow("%s, 90x40", skin) << skin << QSize(90, 40) << "normal";
    }
    QTest::newRow("wide, set while rolled up") << "wide" << QSize(326, 328) << "click rollUpButton";
    QTest::newRow("wide, set while maximised") << "wide" << QSize(326, 328) << "click maximizeButton";
}

void TestBusinessSkinForm::clientSize()
{
    QFETCH(QString, skin);
    QFETCH(QSize, size);
    QFETCH(QString, during);
    FramedForm framed(skin);
    QVERIFY(framed.showActive());
    const FrameMetrics metrics = metricsOf(skin);
    if (during != QLatin1String("normal"))
        QVERIFY(perform(framed, during));

    // While rolled up or maximised the form cannot show this size yet; it has to be remembered and
    // used by restore() in place of the earlier one.
    framed.frame->setClientSize(size);
    // Called in the plain rows too, where there is nothing to undo and the size must stay.
    framed.frame->restore();

    // With the wide skin 326x328 becomes 333x368 outside, with the client area at (2, 33); with
    // jade it becomes 334x358, with the client area at (4, 26).
    QCOMPARE(framed.form.size(), size + metrics.extent);
    QTRY_COMPARE(framed.frame->clientArea()->geometry(), QRect(metrics.clientTopLeft, size));
}

void TestBusinessSkinForm::skinChangeKeepsClientSize_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("loadIntoSameData");
    QTest::addColumn<QString>("during");
    const QList<std::pair<const char *, const char *>> changes{
        {"none", "wide"}, {"jade", "wide"}, {"wide", "ember"}, {"jade", "ember"}};
    for (const auto &[from, to] : changes) {
        QTest::addRow("%s to %s, other skin data", from, to) << from << to << false << "normal";
        // "none" has no skin data object, so there is nothing to load another skin into.
        if (QByteArray(from) != "none")
            QTest::addRow("%s to %s, loaded into the same skin data", from, to) << from << to << true << "normal";
    }
    QTest::newRow("jade to wide while rolled up") << "jade"
                                                  << "wide" << true << "click rollUpButton";
    QTest::newRow("wide to jade while rolled up") << "wide"
                                                  << "jade" << true << "click rollUpButton";
    QTest::newRow("jade to wide while maximised") << "jade"
                                                  << "wide" << true << "click maximizeButton";
    QTest::newRow("wide to jade while maximised") << "wide"
                                                  << "jade" << false << "click maximizeButton";
}

void TestBusinessSkinForm::skinChangeKeepsClientSize()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, loadIntoSameData);
    QFETCH(QString, during);
    FramedForm framed(from);
    QVERIFY(framed.showActive());
    const QPoint place = framed.form.pos();
    if (during != QLatin1String("normal"))
        QVERIFY(perform(framed, during));

    // Two ways to change the skin. Loading into the same object changes it behind the frame, which
    // has to notice by itself; the other way hands the frame a new object, owned by the form.
    // `framed.skin` still points to the first one and is not used after this.
    if (loadIntoSameData)
        loadNamedSkin(framed.skin, to);
    else
        framed.frame->setSkinData(makeSkin(to, &framed.form));

    const FrameMetrics metrics = metricsOf(to);
    // The roll-up has to take the new frame's height at once, not at the next restore: from jade
    // to wide it goes from 30 to 40.
    if (framed.frame->isRolledUp())
        QCOMPARE(framed.form.height(), metrics.extent.height());
    framed.frame->restore();
    QCOMPARE(framed.form.pos(), place);
    // The client size is what stays, so the outer size has to change: from jade to wide the form
    // goes from 208x180 to 207x190, at the same place.
    QCOMPARE(framed.form.size(), formClientSize + metrics.extent);
    QTRY_COMPARE(framed.frame->clientArea()->geometry(), QRect(metrics.clientTopLeft, formClientSize));
}

void TestBusinessSkinForm::captionColours_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("active");
    for (const char *skin : {"jade", "ember", "wide"}) {
        QTest::addRow("%s, active", skin) << skin << true;
        QTest::addRow("%s, inactive", skin) << skin << false;
    }
}

void TestBusinessSkinForm::captionColours()
{
    QFETCH(QString, skin);
    QFETCH(bool, active);
    FramedForm framed(skin);
    // Colours no skin picture comes near.
    const QColor buttonText(0xff, 0x00, 0x00);
    // The caption is expected in ButtonText while the form is active and in Dark while it is not.
    // Pure red and pure blue are far apart, so a pixel near one cannot pass for the other.
    const QColor buttonShadow(0x00, 0x00, 0xff);
    QPalette colours = framed.form.palette();
    colours.setColor(QPalette::ButtonText, buttonText);
    colours.setColor(QPalette::Dark, buttonShadow);
    framed.form.setPalette(colours);
    QVERIFY(framed.showActive());

    // Lives until the end of the test, since closing it could make the form active again. At (500,
    // 400) it is clear of the form and does not cover the caption.
    QWidget other;
    other.setGeometry(500, 400, 100, 100);
    if (!active) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!framed.form.isActiveWindow());
    }

    // What is on the screen, so that a frame that does not repaint on
    // (de)activation shows up too.
    const QRect text = captionTextArea(framed);
    // Grabs the screen anew at each call, so the retry below sees a repaint that comes late. One
    // image taken beforehand would never change.
    const auto shown = [&framed, text](const QColor &color) {
        const QImage screen = framed.form.screen()->grabWindow(framed.form.winId()).toImage();
        return pixelsNear(screen, text, color, 30);
    };
    const QColor expected = active ? buttonText : buttonShadow;
    const QColor unexpected = active ? buttonShadow : buttonText;
    // More than 20 matching pixels, so that a few stray ones do not pass for text. The message
    // gives the count that was found.
    QTRY_VERIFY2(shown(expected) > 20, qPrintable(QString::number(shown(expected))));
    // Not one pixel of the other colour: a caption painted over without being cleared would leave
    // some.
    QCOMPARE(shown(unexpected), 0);
}

void TestBusinessSkinForm::captionFont()
{
    FramedForm framed(QStringLiteral("jade"));
    const QColor buttonText(0xff, 0x00, 0x00);
    QPalette colours = framed.form.palette();
    colours.setColor(QPalette::ButtonText, buttonText);
    framed.form.setPalette(colours);
    const QString title = QStringLiteral("Invoice tracks");
    // Wide enough for the whole caption.
    framed.frame->setClientSize(QSize(326, 328));
    QVERIFY(framed.showActive());

    // The font the caption is expected in, made by the same function the skins use. The regular
    // one is a copy with the weight changed, so weight is the one difference between the two
    // widths.
    const QFont bold = skinFont(QStringLiteral("Arial"), 14, true);
    QFont regular = bold;
    regular.setBold(false);
    const int boldWidth = QFontMetrics(bold).tightBoundingRect(title).width();
    const int regularWidth = QFontMetrics(regular).tightBoundingRect(title).width();
    // With widths this close, the comparison at the end could not tell which font was used, so the
    // test is skipped and not failed.
    if (boldWidth - regularWidth <= 4)
        QSKIP("the fonts on this machine do not tell bold from regular");

    const auto [first, last] = inkColumns(framed.form.grab().toImage(), captionTextArea(framed), buttonText);
    // Without any ink both columns are -1 and the width below would come out as 1, so this is
    // checked first.
    QVERIFY(first >= 0);
    // Both columns are inclusive. If bold measures 90 and regular 82, 88 inked columns are 2 from
    // bold and 6 from regular, and the caption counts as bold.
    const int inked = last - first + 1;
    // The faint edges of the letters blend into the caption bar and count
    // as no ink: nearer the bold width than the regular one is bold.
    QVERIFY2(std::abs(inked - boldWidth) < std::abs(inked - regularWidth),
             qPrintable(QStringLiteral("inked %1, bold %2, regular %3").arg(inked).arg(boldWidth).arg(regularWidth)));
}

// Supplies main() with a QApplication, which widgets need, and runs the class. The moc file is
// included after it because a class with Q_OBJECT defined in a .cpp file needs its generated code
// in the same translation unit.
QTEST_MAIN(TestBusinessSkinForm)
#include "tst_business_skin_form.moc"
