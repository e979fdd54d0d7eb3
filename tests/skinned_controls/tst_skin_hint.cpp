// The skinned hint: a watched window's tool tips show in the skinned hint
// window, in the skin's picture and colours, while the hint is active; the
// platform's tool tip shows instead when it is not, or for windows it does
// not watch. The hint goes away when the mouse leaves or a key is pressed.

#include "SkinFixture.h"

#include "skinned_controls/Bevel.h"
#include "skinned_controls/SkinHintWindow.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinHint.h"

#include <QDialog>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QWindow>

using namespace dravik;
using dravik::testing::makeSkin;
using dravik::testing::pixelsNear;
using dravik::testing::rendered;

namespace {

const QString hintText = QStringLiteral("FirstRecord");

// A window with one control that has a tool tip, its hints through a
// skinned hint drawing from one of the fixture's skins.
struct HintedWindow {
    explicit HintedWindow(const QString &skinName)
        : skin(makeSkin(skinName, &window)), hint(new TbsSkinHint(&window)), control(new QWidget(&window))
    {
        window.setGeometry(100, 100, 200, 120);
        control->setGeometry(20, 20, 80, 30);
        control->setToolTip(hintText);
        hint->setSkinData(skin);
        hint->watch(&window);
    }

    bool showActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Rests the mouse on `widget` until the application asks for its tool
    // tip, as a user does.
    void hover(QWidget *widget)
    {
        QWindow *handle = widget->window()->windowHandle();
        QTest::mouseMove(handle, QPoint(1, 1));
        QTest::mouseMove(handle, widget->mapTo(widget->window(), widget->rect().center()));
    }

    QWidget window;
    TbsSkinData *skin;
    TbsSkinHint *hint;
    QWidget *control;
};

// The hint window as its skin should draw it, without the text: the "hint"
// element's picture, or its face colour (the palette's tool-tip base when the
// skin has none) with a thin edge in the tool-tip text colour.
QImage expectedFace(const TbsSkinData *skin, const QSize &size, const QPalette &palette)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const SkinControl element = skin ? skin->control(QStringLiteral("hint")) : SkinControl();
    const SkinPicture picture = element.picture(QStringLiteral("Picture"));
    if (!picture.isNull()) {
        image.fill(Qt::magenta);
        picture.draw(painter, image.rect());
    } else {
        image.fill(element.color(QStringLiteral("FaceColor"), palette.color(QPalette::ToolTipBase)));
        drawFrameLine(painter, image.rect(), palette.color(QPalette::ToolTipText));
    }
    return image;
}

// The pixels along the edges, where no text goes: two rows at the top and
// bottom, four columns at the left and right.
QList<QPoint> edgePixels(const QSize &size)
{
    QList<QPoint> edge;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (y < 2 || y >= size.height() - 2 || x < 4 || x >= size.width() - 4)
                edge.append(QPoint(x, y));
        }
    }
    return edge;
}

} // namespace

class TestSkinHint : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void activeHintShowsInSkin_data();
    void activeHintShowsInSkin();
    void platformToolTipWhenNotOurs_data();
    void platformToolTipWhenNotOurs();
    void hintGoesAway_data();
    void hintGoesAway();
    void captionBarButtonHints();
};

void TestSkinHint::cleanup() { QToolTip::hideText(); }

void TestSkinHint::activeHintShowsInSkin_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QColor>("textColour");
    QTest::newRow("jade") << "jade" << QColor("#10301f");
    QTest::newRow("ember") << "ember" << QColor("#f4e2cc");
    QTest::newRow("no skin") << "none" << QPalette().color(QPalette::ToolTipText);
}

void TestSkinHint::activeHintShowsInSkin()
{
    QFETCH(QString, skin);
    QFETCH(QColor, textColour);
    HintedWindow hinted(skin);
    QVERIFY(hinted.showActive());

    hinted.hover(hinted.control);
    QTRY_VERIFY(hinted.hint->hintWindow());
    auto *shown = qobject_cast<SkinHintWindow *>(hinted.hint->hintWindow());
    QVERIFY(shown);
    QCOMPARE(shown->text(), hintText);
    QVERIFY(!QToolTip::isVisible());
    // Below the mouse pointer.
    const QPoint mouse = hinted.control->mapToGlobal(hinted.control->rect().center());
    QCOMPARE(shown->pos(), mouse + QPoint(0, 20));

    const QImage image = rendered(shown);
    const QImage face = expectedFace(hinted.skin, shown->size(), shown->palette());
    for (const QPoint &at : edgePixels(shown->size()))
        QCOMPARE(image.pixelColor(at), face.pixelColor(at));
    const QRect text = shown->rect().adjusted(4, 2, -4, -2);
    QVERIFY2(pixelsNear(image, text, textColour, 40) > 10,
             qPrintable(QString::number(pixelsNear(image, text, textColour, 40))));
}

void TestSkinHint::platformToolTipWhenNotOurs_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("watched");
    QTest::newRow("hint switched off") << false << true;
    QTest::newRow("window not watched") << true << false;
}

void TestSkinHint::platformToolTipWhenNotOurs()
{
    QFETCH(bool, active);
    QFETCH(bool, watched);
    HintedWindow hinted(QStringLiteral("jade"));
    hinted.hint->setActive(active);
    QWidget other;
    other.setGeometry(400, 100, 200, 120);
    auto *control = new QWidget(&other);
    control->setGeometry(20, 20, 80, 30);
    control->setToolTip(hintText);
    QWidget *window = watched ? &hinted.window : &other;
    QWidget *target = watched ? hinted.control : control;
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    hinted.hover(target);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hintText);
    QVERIFY(!hinted.hint->hintWindow());
}

void TestSkinHint::hintGoesAway_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("mouse leaves") << "leave";
    QTest::newRow("key press") << "key";
    QTest::newRow("mouse press") << "press";
    QTest::newRow("hint switched off") << "switch off";
}

void TestSkinHint::hintGoesAway()
{
    QFETCH(QString, action);
    HintedWindow hinted(QStringLiteral("ember"));
    QVERIFY(hinted.showActive());
    hinted.hover(hinted.control);
    QTRY_VERIFY(hinted.hint->hintWindow());

    QWindow *handle = hinted.window.windowHandle();
    if (action == QLatin1String("leave"))
        QTest::mouseMove(handle, QPoint(150, 100));
    else if (action == QLatin1String("key"))
        QTest::keyClick(handle, Qt::Key_A);
    else if (action == QLatin1String("press"))
        QTest::mouseClick(handle, Qt::LeftButton, {}, hinted.control->geometry().center());
    else
        hinted.hint->setActive(false);

    QTRY_VERIFY(!hinted.hint->hintWindow());
}

void TestSkinHint::captionBarButtonHints()
{
    QDialog form;
    TbsSkinData *skin = makeSkin(QStringLiteral("jade"), &form);
    auto *frame = new TbsBusinessSkinForm(&form);
    auto *hint = new TbsSkinHint(&form);
    hint->setSkinData(skin);
    frame->setSkinData(skin);
    frame->setHintComponent(hint);
    frame->setClientSize(QSize(200, 100));
    form.move(100, 100);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    auto *close = frame->findChild<QWidget *>(QStringLiteral("closeButton"));
    QTest::mouseMove(form.windowHandle(), frame->clientArea()->geometry().center());
    QTest::mouseMove(form.windowHandle(), close->mapTo(&form, close->rect().center()));
    QTRY_VERIFY(hint->hintWindow());
    QCOMPARE(qobject_cast<SkinHintWindow *>(hint->hintWindow())->text(), QStringLiteral("Close"));
    QVERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(TestSkinHint)
#include "tst_skin_hint.moc"
