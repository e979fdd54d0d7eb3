// Scroll bars drawn from the skin's "scrollbar" element: each piece shows its
// picture, pressed ones their pressed picture, the bar is as thick as the
// skin has it, and the mouse works them as it does any scroll bar.

#include "SkinFixture.h"

#include "skinned_controls/SkinScrollBarStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

using namespace dravik;
using namespace dravik::testing;

namespace {

// A scroll bar that tells how it is laid out.
class InspectedBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

    // initStyleOption is protected in QScrollBar, so the tests need a subclass to get at the
    // option that the bar hands to its style.
    QStyleOptionSlider option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return option;
    }

    QRect pieceRect(QStyle::SubControl piece) const
    {
        // Asks the style the bar really uses, so the rectangles follow the skin's layout. They are
        // in the bar's own coordinates, which is what the mouse events and the cut from the
        // grabbed image need.
        const QStyleOptionSlider shown = option();
        return style()->subControlRect(QStyle::CC_ScrollBar, &shown, piece, this);
    }
};

// A scroll area with both bars always shown, styled from `skin` ("jade",
// "ember", "wide": a skin without scroll bar pictures, "none": no skin data).
struct ScrolledArea {
    // Builds the area, its bars and the skinned style in full but does not show the window. The
    // area is a child of the window and the skin data is created under it, so both go with it.
    explicit ScrolledArea(const QString &skin)
        : window(std::make_unique<QWidget>()), area(new QAbstractScrollArea(window.get()))
    {
        // The area takes ownership of the new bar and deletes the one it had. The cast in bar()
        // relies on both bars being replaced here.
        area->setVerticalScrollBar(new InspectedBar(Qt::Vertical));
        area->setHorizontalScrollBar(new InspectedBar(Qt::Horizontal));
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        for (QScrollBar *each : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            // Together with the default single step of 1, these numbers give the values expected
            // in mouseWorksTheBar: a button moves by 1, the track by 10, and the ends are 0 and
            // 240.
            each->setRange(0, 240);
            each->setPageStep(10);
        }
        style = new SkinScrollBarStyle(area);
        skinData = makeSkin(skin, window.get());
        style->setSkinData(skinData);
        area->setGeometry(0, 0, 220, 220);
        window->resize(240, 240);
    }

    // False means that the window was not exposed in time. Tests call this before they measure or
    // press anything, because the layout settles when the window is shown.
    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    InspectedBar *bar(Qt::Orientation orientation) const
    {
        // The cast is unchecked and holds because the constructor put an InspectedBar in both
        // places.
        return static_cast<InspectedBar *>(orientation == Qt::Vertical ? area->verticalScrollBar()
                                                                       : area->horizontalScrollBar());
    }

    // Has to be declared before `area`: members are initialised in the order of declaration, and
    // the area is created with this window as its parent.
    std::unique_ptr<QWidget> window;
    QAbstractScrollArea *area;
    SkinScrollBarStyle *style;
    TbsSkinData *skinData;
};

// Pixels well inside a piece, clear of its rounded corners.
QList<QPoint> samplePoints(const QSize &size)
{
    // For a piece of 16 by 16 the points are (8, 8), (8, 2), (2, 8) and (13, 8). Pieces have to be
    // at least three pixels each way for the points to fall inside.
    return {QPoint(size.width() / 2, size.height() / 2), QPoint(size.width() / 2, 2), QPoint(2, size.height() / 2),
            QPoint(size.width() - 3, size.height() / 2)};
}

QList<QColor> samples(const QImage &image, const QSize &size)
{
    QList<QColor> colours;
    // Both sides of a comparison come through here with the same size, so the colours pair up by
    // position in the list.
    for (const QPoint &at : samplePoints(size))
        colours.append(image.pixelColor(at));
    return colours;
}

// What `picture` shows at the sample points, drawn over a `size` area.
QList<QColor> pictureSamples(const SkinPicture &picture, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared first. Points the picture does not paint
    // read as transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.draw(painter, QRect(QPoint(), size));
    // Ends the painting before the pixels are read, so that the drawing is complete in the image.
    painter.end();
    return samples(image, size);
}

} // namespace

// The tests build their own ScrolledArea, show it and work the bars with mouse events at places
// taken from pieceRect. They follow the layout of the style that way, not fixed coordinates, and
// hold for skins with other piece sizes.
class TestSkinScrollBar : public QObject {
    Q_OBJECT

private slots:
    void piecesShowTheSkinsPictures_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("piece");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("pressed");
        struct Piece {
            const char *name;
            QStyle::SubControl control;
            const char *verticalKey;
            const char *horizontalKey;
        };
        // The keys are stems. The test adds "Picture" for the normal look and "DownPicture" for
        // the pressed one, so the upper button is read from UpButtonPicture and
        // UpButtonDownPicture. Thumb and track use the same stem in both directions.
        const Piece pieces[] = {
            {"back button", QStyle::SC_ScrollBarSubLine, "UpButton", "LeftButton"},
            {"forward button", QStyle::SC_ScrollBarAddLine, "DownButton", "RightButton"},
            {"thumb", QStyle::SC_ScrollBarSlider, "Thumb", "Thumb"},
            {"track", QStyle::SC_ScrollBarAddPage, "Track", "Track"},
        };
        // Two skins, two directions, four pieces and two states make 32 rows.
        for (const char *skin : {"jade", "ember"}) {
            for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
                for (const Piece &piece : pieces) {
                    for (const bool pressed : {false, true}) {
                        // The piece travels as an int, which a data column can hold without
                        // registering the enum, and the test casts it back.
                        QTest::addRow("%s, %s %s%s", skin, orientation == Qt::Vertical ? "vertical" : "horizontal",
                                      piece.name, pressed ? ", pressed" : "")
                            << QString::fromLatin1(skin) << orientation << int(piece.control)
                            << QString::fromLatin1(orientation == Qt::Vertical ? piece.verticalKey
                                                                               : piece.horizontalKey)
                            << pressed;
                    }
                }
            }
        }
    }
    void piecesShowTheSkinsPictures()
    {
        QFETCH(QString, skin);
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, piece);
        QFETCH(QString, key);
        QFETCH(bool, pressed);
        ScrolledArea scrolled(skin);
        QVERIFY(scrolled.show());
        InspectedBar *bar = scrolled.bar(orientation);
        const auto control = QStyle::SubControl(piece);
        if (pressed) {
            // Held near its far end, the track moves the thumb by a page and
            // stays held.
            QRect held = bar->pieceRect(control);
            // The bar stands at 0, so the part of the track after the thumb reaches to the forward
            // button. Three pixels from its end is still track after the page step, while its
            // centre might by then lie under the thumb.
            const QPoint at = control == QStyle::SC_ScrollBarAddPage
                ? (orientation == Qt::Vertical ? QPoint(held.center().x(), held.bottom() - 3)
                                               : QPoint(held.right() - 3, held.center().y()))
                : held.center();
            QTest::mousePress(bar, Qt::LeftButton, {}, at);
        }
        // Measured again after the press, because a press on the track has moved the thumb and so
        // changed the rectangle of the track behind it.
        const QRect area = bar->pieceRect(control);
        QVERIFY(!area.isEmpty());
        // The bar is grabbed while the button is still held, since a released piece goes back to
        // its normal picture. The release follows only after the grab.
        const QImage shown = bar->grab().toImage().copy(area);
        if (pressed)
            QTest::mouseRelease(bar, Qt::LeftButton, {}, area.center());

        const SkinControl element = scrolled.skinData->control(QStringLiteral("scrollbar"));
        const SkinPicture normal = element.picture(key + "Picture");
        const SkinPicture down = element.picture(key + "DownPicture");
        QVERIFY(!normal.isNull() && !down.isNull());
        // The two looks differ where they are compared.
        QVERIFY(pictureSamples(normal, area.size()) != pictureSamples(down, area.size()));
        QCOMPARE(samples(shown, area.size()), pictureSamples(pressed ? down : normal, area.size()));
    }

    void barsAreAsThickAsTheSkinsButtons_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("thickness");
        const int applicationStyles = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The skins make the bars 16 thick. If the application's style did too, the rows without
        // scroll bar pictures could not tell the two apart.
        QVERIFY(applicationStyles != 16);
        QTest::newRow("jade") << "jade" << 16;
        QTest::newRow("ember") << "ember" << 16;
        QTest::newRow("a skin without scroll bar pictures") << "wide" << applicationStyles;
        QTest::newRow("no skin") << "none" << applicationStyles;
    }
    void barsAreAsThickAsTheSkinsButtons()
    {
        QFETCH(QString, skin);
        QFETCH(int, thickness);
        ScrolledArea scrolled(skin);
        QVERIFY(scrolled.show());
        // Thickness is the width of the vertical bar but the height of the horizontal one.
        QCOMPARE(scrolled.bar(Qt::Vertical)->width(), thickness);
        QCOMPARE(scrolled.bar(Qt::Horizontal)->height(), thickness);
    }

    void barsFollowTheSkinLoaded()
    {
        ScrolledArea scrolled(QStringLiteral("jade"));
        QVERIFY(scrolled.show());
        const int applicationStyles = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Loads into the skin data already in use and calls nothing on the style or the bars, so
        // they have to notice the change by themselves. The new layout may come through the event
        // loop, hence the polling.
        loadNamedSkin(scrolled.skinData, QStringLiteral("wide"));
        QTRY_COMPARE(scrolled.bar(Qt::Vertical)->width(), applicationStyles);
        loadNamedSkin(scrolled.skinData, QStringLiteral("ember"));
        QTRY_COMPARE(scrolled.bar(Qt::Vertical)->width(), 16);
        // Needs no polling: one layout of the area places both bars, and the vertical one has just
        // been seen at its new width.
        QCOMPARE(scrolled.bar(Qt::Horizontal)->height(), 16);
    }

    void mouseWorksTheBar_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("value");
        for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
            const char *name = orientation == Qt::Vertical ? "vertical" : "horizontal";
            // The columns are the direction, the value the bar starts from, the gesture, and the
            // value expected afterwards.
            QTest::addRow("%s: forward button", name) << orientation << 0 << "click forward" << 1;
            QTest::addRow("%s: back button", name) << orientation << 5 << "click back" << 4;
            // At the start of the range the button has nowhere to go, and the value has to stay at
            // 0, not fall below it.
            QTest::addRow("%s: back button at the start", name) << orientation << 0 << "click back" << 0;
            QTest::addRow("%s: track past the thumb", name) << orientation << 0 << "click track" << 10;
            QTest::addRow("%s: thumb dragged to the end", name) << orientation << 0 << "drag to end" << 240;
            QTest::addRow("%s: thumb dragged to the start", name) << orientation << 240 << "drag to start" << 0;
            QTest::addRow("%s: thumb dragged half way", name) << orientation << 0 << "drag half way" << 120;
        }
    }
    void mouseWorksTheBar()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, start);
        QFETCH(QString, gesture);
        QFETCH(int, value);
        ScrolledArea scrolled(QStringLiteral("ember"));
        QVERIFY(scrolled.show());
        InspectedBar *bar = scrolled.bar(orientation);
        bar->setValue(start);
        const bool vertical = orientation == Qt::Vertical;
        // Moves a point along the bar's own direction, so the drag below is written once for both
        // bars.
        const auto along = [&](const QPoint &from, int distance) {
            return vertical ? from + QPoint(0, distance) : from + QPoint(distance, 0);
        };
        const QRect track = bar->pieceRect(QStyle::SC_ScrollBarGroove);
        const QRect thumb = bar->pieceRect(QStyle::SC_ScrollBarSlider);
        // The pixels the thumb can travel, which stand for the whole range of 240. If it were 101,
        // half way would be 50 pixels or about 119, and the tolerance below, 240 / 101 + 1 = 3,
        // covers the distance to 120.
        const int room = (vertical ? track.height() - thumb.height() : track.width() - thumb.width());

        if (gesture == QLatin1String("click forward")) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->pieceRect(QStyle::SC_ScrollBarAddLine).center());
        } else if (gesture == QLatin1String("click back")) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->pieceRect(QStyle::SC_ScrollBarSubLine).center());
        } else if (gesture == QLatin1String("click track")) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->pieceRect(QStyle::SC_ScrollBarAddPage).center());
        } else {
            // The distance is signed: the drag to the start begins with the thumb at the far end
            // and goes back by the full room.
            const int distance = gesture == QLatin1String("drag to end") ? room
                : gesture == QLatin1String("drag to start")              ? -room
                                                                         : room / 2;
            const QPoint from = thumb.center();
            QTest::mousePress(bar, Qt::LeftButton, {}, from);
            // Two moves make this a drag with a stop on the way. The release is at the place of
            // the last move, so it adds no movement of its own.
            QTest::mouseMove(bar, along(from, distance / 2));
            QTest::mouseMove(bar, along(from, distance));
            QTest::mouseRelease(bar, Qt::LeftButton, {}, along(from, distance));
        }
        // Half way lands within a step of the middle of the range.
        QVERIFY2(std::abs(bar->value() - value) <= (gesture == QLatin1String("drag half way") ? 240 / room + 1 : 0),
                 qPrintable(QString::number(bar->value())));
    }
};

QTEST_MAIN(TestSkinScrollBar)
#include "tst_skin_scroll_bar.moc"
