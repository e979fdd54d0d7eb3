// Skinned panels and the status panel: face and edge from the skin's picture
// or colours (raised or framed), the palette where the skin gives none, the
// status caption in the skin's font colour, and repainting when the skin or
// the caption changes.

#include "SkinFixture.h"

#include "skinned_controls/TbsSkinPanel.h"
#include "skinned_controls/TbsSkinStatusPanel.h"

#include <QPainter>
#include <QScreen>
#include <QTest>

using namespace dravik;
using dravik::testing::loadNamedSkin;
using dravik::testing::makeSkin;
using dravik::testing::MemorySkin;
using dravik::testing::rendered;

// Makes the enum known to Qt's meta-type system so that the `bevel` data columns can hold it in a
// QVariant and QFETCH can read it back. The macro has to stand at global scope, ahead of the first
// addColumn<BevelStyle>.
Q_DECLARE_METATYPE(dravik::BevelStyle)

namespace {

// Panels drawn from colours alone: no pictures, and the status panel's
// colours unlike the panel's.
const QByteArray colourSkin = R"([VERSION]
Name=Colours
[SKINCONTROLS]
panel=PANEL
statuspanel=STATUS
[PANEL]
FaceColor=#204060
LightColor=#f0e080
ShadowColor=#102030
[STATUS]
FaceColor=#603020
LightColor=#c0c0ff
ShadowColor=#ff8040
FontColor=#00ff00
)";

// The two sides differ, so edges drawn with width and height mixed up do not match the expected
// image.
const QSize panelSize(60, 24);

// "colours" (colourSkin) or one of the fixture's skins.
TbsSkinData *skinNamed(const QString &name, QObject *owner)
{
    if (name != QLatin1String("colours"))
        return makeSkin(name, owner);
    // The skin data is created under `owner`, so it goes when the test's window goes and no test
    // has to delete it.
    auto *skin = new TbsSkinData(owner);
    // The MemorySkin is a temporary that ends with this statement, so loadSkin has to be done
    // reading it when it returns.
    skin->loadSkin(MemorySkin(colourSkin));
    return skin;
}

// What a panel of `size` looks like: `face` inside, `top` along the top row
// and left column, `bottom` along the bottom row and right column.
QImage expectedPanel(const QSize &size, const QColor &face, const QColor &top, const QColor &bottom)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels. The face goes in first and the
    // one-pixel edges are painted over it.
    image.fill(face);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), 1, top);
    painter.fillRect(0, 0, 1, size.height(), top);
    // The bottom and right edges come last, so the two shared corners take their colour. At 60 by
    // 24, pixels (59, 0) and (0, 23) are first painted with `top` and then end up as `bottom`.
    painter.fillRect(0, size.height() - 1, size.width(), 1, bottom);
    painter.fillRect(size.width() - 1, 0, 1, size.height(), bottom);
    return image;
}

QImage pictureOver(const SkinPicture &picture, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fill gives the undefined pixels a known value. Wherever the picture paints nothing,
    // magenta stays and shows up in a comparison.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    picture.draw(painter, QRect(QPoint(), size));
    return image;
}

// What the window shows on the screen, so that a missing repaint shows.
QImage onScreen(QWidget *window) { return window->screen()->grabWindow(window->winId()).toImage(); }

// What drawing text changed inside `area`: how many pixels, and the one that
// changed most. Antialiased thin strokes leave few pixels of exactly the
// text's colour, but the most covered one comes close to it.
struct Ink {
    int pixels = 0;
    // Stays an invalid colour when nothing changed, so it means something only while `pixels` is
    // above zero.
    QColor strongest;
};

Ink inkBetween(const QImage &before, const QImage &after, const QRect &area)
{
    Ink ink;
    int strongestChange = 0;
    // QRect's bottom and right are the last pixels inside, hence `<=`: an area at y 10 that is 21
    // high covers rows 10 to 30. The area has to lie within both images.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor was = before.pixelColor(x, y);
            const QColor now = after.pixelColor(x, y);
            // The change is the sum over the three channels. A pixel going from the face #603020
            // to the text colour #00ff00 counts 96 + 207 + 32 = 335, and half-covered edge pixels
            // count less.
            const int change = std::abs(now.red() - was.red()) + std::abs(now.green() - was.green()) +
                std::abs(now.blue() - was.blue());
            if (change == 0)
                continue;
            ++ink.pixels;
            if (change > strongestChange) {
                strongestChange = change;
                ink.strongest = now;
            }
        }
    }
    return ink;
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    // Each channel has to be within the tolerance by itself. With 60, the face #603020 is not
    // taken for the text colour #00ff00, because red is 96 off and green 207.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
        std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Qt Test runs the private slots as tests and fills the rows of a test from the slot with the same
// name and `_data`. Tests of the plain look compare an image from rendered() without showing the
// window. Tests of repainting show it and poll the screen, because an image drawn on request would
// hide a repaint that never came.
class TestSkinPanels : public QObject {
    Q_OBJECT

private slots:
    void panelFromSkinColours_data();
    void panelFromSkinColours();
    void panelFromSkinPicture_data();
    void panelFromSkinPicture();
    void panelRepaintsWhenItsSkinChanges();
    void statusPanelDrawsFromItsOwnElement();
    void statusCaption_data();
    void statusCaption();
};

void TestSkinPanels::panelFromSkinColours_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("element");
    QTest::addColumn<BevelStyle>("bevel");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");
    // A default QPalette gives the application's colours, so the fallback rows expect whatever
    // palette the tests run under.
    const QPalette palette;
    const QColor button = palette.color(QPalette::Button);
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    QTest::newRow("panel, raised") << "colours"
                                   << "panel" << BevelStyle::Raised << QColor("#204060") << QColor("#f0e080")
                                   << QColor("#102030");
    // A framed panel has the shadow colour on all four sides, so both edge columns hold #102030
    // and LightColor plays no part.
    QTest::newRow("panel, framed") << "colours"
                                   << "panel" << BevelStyle::Framed << QColor("#204060") << QColor("#102030")
                                   << QColor("#102030");
    QTest::newRow("named element, raised")
        << "colours"
        << "statuspanel" << BevelStyle::Raised << QColor("#603020") << QColor("#c0c0ff") << QColor("#ff8040");
    // The skin's [SKINCONTROLS] section lists just panel and statuspanel, so this name finds no
    // element and the palette has to step in although a skin is loaded.
    QTest::newRow("element the skin lacks") << "colours"
                                            << "navigator" << BevelStyle::Raised << button << light << dark;
    QTest::newRow("no skin, raised") << "none"
                                     << "panel" << BevelStyle::Raised << button << light << dark;
    QTest::newRow("no skin, framed") << "none"
                                     << "panel" << BevelStyle::Framed << button << dark << dark;
    QTest::newRow("nothing loaded") << "empty"
                                    << "panel" << BevelStyle::Raised << button << light << dark;
}

void TestSkinPanels::panelFromSkinColours()
{
    QFETCH(QString, skin);
    QFETCH(QString, element);
    QFETCH(BevelStyle, bevel);
    QFETCH(QColor, face);
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    QWidget owner;
    TbsSkinData *skinData = skinNamed(skin, &owner);
    auto *panel = new TbsSkinPanel(&owner);
    panel->resize(panelSize);
    // The skin is set before the element name and the bevel, so both later setters have to take
    // effect on a panel that already has its skin.
    panel->setSkinData(skinData);
    panel->setSkinDataName(element);
    panel->setBevel(bevel);

    QCOMPARE(rendered(panel), expectedPanel(panelSize, face, top, bottom));
}

void TestSkinPanels::panelFromSkinPicture_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<BevelStyle>("bevel");
    for (const char *skin : {"jade", "ember"}) {
        // The rows carry no edge colours: where the skin has a picture, raised and framed panels
        // are both expected to look like the bare picture.
        QTest::addRow("%s, raised", skin) << skin << BevelStyle::Raised;
        QTest::addRow("%s, framed", skin) << skin << BevelStyle::Framed;
    }
}

void TestSkinPanels::panelFromSkinPicture()
{
    QFETCH(QString, skin);
    QFETCH(BevelStyle, bevel);
    QWidget owner;
    TbsSkinData *skinData = makeSkin(skin, &owner);
    auto *panel = new TbsSkinPanel(&owner);
    panel->resize(panelSize);
    panel->setSkinData(skinData);
    panel->setBevel(bevel);

    const SkinPicture picture = skinData->control(QStringLiteral("panel")).picture(QStringLiteral("Picture"));
    // If the skin lost this picture, the panel would be drawn from colours and the comparison
    // below would no longer be about pictures.
    QVERIFY(!picture.isNull());
    QCOMPARE(rendered(panel), pictureOver(picture, panelSize));
}

void TestSkinPanels::panelRepaintsWhenItsSkinChanges()
{
    QWidget window;
    window.resize(100, 60);
    TbsSkinData *skinData = skinNamed(QStringLiteral("colours"), &window);
    auto *panel = new TbsSkinPanel(&window);
    panel->setGeometry(QRect(QPoint(10, 10), panelSize));
    panel->setSkinData(skinData);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The panel's geometry is in window coordinates, as the grabbed image is. The centre is (39,
    // 21) there, which is (29, 11) inside the panel.
    const QPoint inside = panel->geometry().center();
    // The old colour has to be on the screen before the skin changes. Otherwise the panel's first
    // paint could already use the new skin and the test would pass without a repaint.
    QTRY_COMPARE(onScreen(&window).pixelColor(inside), QColor("#204060"));

    loadNamedSkin(skinData, QStringLiteral("jade"));

    const SkinPicture picture = skinData->control(QStringLiteral("panel")).picture(QStringLiteral("Picture"));
    // This samples the picture at (30, 12), one pixel beside the point read from the screen, so
    // the picture has to be flat around its middle.
    const QColor jadeFace = pictureOver(picture, panelSize).pixelColor(panelSize.width() / 2, panelSize.height() / 2);
    QTRY_COMPARE(onScreen(&window).pixelColor(inside), jadeFace);
}

void TestSkinPanels::statusPanelDrawsFromItsOwnElement()
{
    QWidget owner;
    TbsSkinData *skinData = skinNamed(QStringLiteral("colours"), &owner);
    auto *status = new TbsSkinStatusPanel(&owner);
    status->resize(panelSize);
    status->setSkinData(skinData);

    // Neither an element name nor a bevel was set, so this checks the defaults: the statuspanel
    // element, framed, with its shadow #ff8040 on all sides.
    QCOMPARE(rendered(status), expectedPanel(panelSize, QColor("#603020"), QColor("#ff8040"), QColor("#ff8040")));
}

void TestSkinPanels::statusCaption_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QColor>("textColour");
    QTest::newRow("colours") << "colours" << QColor("#00ff00");
    QTest::newRow("jade") << "jade" << QColor("#10301f");
    QTest::newRow("ember") << "ember" << QColor("#f4e2cc");
    QTest::newRow("no skin") << "none" << QPalette().color(QPalette::ButtonText);
}

void TestSkinPanels::statusCaption()
{
    QFETCH(QString, skin);
    QFETCH(QColor, textColour);
    QWidget window;
    window.resize(200, 40);
    TbsSkinData *skinData = skinNamed(skin, &window);
    auto *status = new TbsSkinStatusPanel(&window);
    status->setGeometry(0, 10, 200, 21);
    status->setSkinData(skinData);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect area = status->geometry();
    // The bare panel is the baseline for both checks below, so it is grabbed before a caption is
    // set.
    const QImage withoutText = onScreen(&window);

    // The browse state's text, as the maintenance window shows it.
    status->setCaption(QStringLiteral("資料檢視模式"));
    // The repaint comes later through the event loop, hence the polling. More than 40 changed
    // pixels means real text, not a stray dot.
    QTRY_VERIFY(inkBetween(withoutText, onScreen(&window), area).pixels > 40);
    const Ink ink = inkBetween(withoutText, onScreen(&window), area);
    // The tolerance is wide because antialiasing mixes the text colour with the face even in the
    // best covered pixel.
    QVERIFY2(near(ink.strongest, textColour, 60), qPrintable(ink.strongest.name()));

    status->setCaption(QString());
    // Clearing the caption has to bring back the baseline to the pixel, so leftovers of the old
    // text fail here.
    QTRY_COMPARE(inkBetween(withoutText, onScreen(&window), area).pixels, 0);
}

QTEST_MAIN(TestSkinPanels)
#include "tst_skin_panels.moc"
