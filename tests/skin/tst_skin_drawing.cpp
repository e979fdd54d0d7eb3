/*
 * Checks how a SkinPicture is drawn and how a SkinControl reads its values, with no skin file
 * involved. The drawing tests paint small hand-made pieces on a transparent canvas through drawn()
 * and compare single pixels with the piece. The control tests build a SkinControl straight from a
 * map of strings and check the values, colours, numbers and font it gives, including the fallbacks
 * for missing or unreadable ones.
 */
#include "skin/SkinControl.h"
#include "skin/SkinPicture.h"

#include <QPainter>
#include <QTest>

using namespace dravik;

// QFETCH takes a type name without commas.
using Values = QHash<QString, QString>;

namespace {

// A 12x12 piece cut 3/6/3 both ways: each of the nine parts has its own
// colour, and the top-left corner carries a one-pixel dot at (1,1) so that
// scaling it would show.
QImage ninePartPiece()
{
    QImage piece(12, 12, QImage::Format_ARGB32_Premultiplied);
    // All colours are fully opaque, so the premultiplied format stores them unchanged and pixels
    // can be compared exactly.
    const QRgb colors[3][3] = {{0xff800000, 0xff008000, 0xff000080},
                               {0xff808000, 0xff008080, 0xff800080},
                               {0xffc0c0c0, 0xff404040, 0xffffffff}};
    // Part n runs from starts[n] up to but not including starts[n + 1], which gives widths of 3, 6
    // and 3.
    const int starts[] = {0, 3, 9, 12};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int y = starts[row]; y < starts[row + 1]; ++y)
                for (int x = starts[column]; x < starts[column + 1]; ++x)
                    piece.setPixel(x, y, colors[row][column]);
    // Set after the loops, which would paint over it.
    piece.setPixel(1, 1, 0xffffff00);
    return piece;
}

// The canvas has to be cleared first, as a new QImage holds arbitrary pixels; after that, alpha 0
// means that nothing was drawn there.
QImage drawn(const SkinPicture &picture, const QSize &canvas, const QRect &target)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.draw(painter, target);
    return image;
}

} // namespace

class TestSkinDrawing : public QObject {
    Q_OBJECT

private slots:
    void nineSliceKeepsCornersAndStretchesTheRest_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::newRow("larger both ways") << QRect(0, 0, 60, 40);
        // Away from the origin, so mixing up target and canvas coordinates shows. It is also the
        // one row with room on the left for the check outside the target.
        QTest::newRow("moved into the canvas") << QRect(7, 5, 40, 30);
        QTest::newRow("same size as the piece") << QRect(0, 0, 12, 12);
        QTest::newRow("only wider") << QRect(0, 0, 50, 12);
        QTest::newRow("only taller") << QRect(0, 0, 12, 50);
    }

    void nineSliceKeepsCornersAndStretchesTheRest()
    {
        QFETCH(QRect, target);
        const QImage piece = ninePartPiece();
        // The margins of 3 match the cut in ninePartPiece(); with others the parts would mix
        // colours.
        const QImage image = drawn(SkinPicture(piece, QMargins(3, 3, 3, 3)), QSize(80, 60), target);

        // Corners pixel for pixel, at the target's four corners.
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                QCOMPARE(image.pixel(target.left() + x, target.top() + y), piece.pixel(x, y));
                // QRect::right() is the last column inside the target. For a width of 60 it is 59,
                // so columns 57 to 59 must match columns 9 to 11 of the piece.
                QCOMPARE(image.pixel(target.right() - 2 + x, target.top() + y), piece.pixel(9 + x, y));
                QCOMPARE(image.pixel(target.left() + x, target.bottom() - 2 + y), piece.pixel(x, 9 + y));
                QCOMPARE(image.pixel(target.right() - 2 + x, target.bottom() - 2 + y), piece.pixel(9 + x, 9 + y));
            }
        }
        // Edges stay as thick as the margins and run the whole way along.
        QCOMPARE(image.pixel(target.left() + 3, target.top()), piece.pixel(3, 0));
        // The last pixel before the right corner, in the lowest row of the top edge. For a width
        // of 60 that is column 56, which must still show the edge colour and no blend with the
        // corner.
        QCOMPARE(image.pixel(target.right() - 3, target.top() + 2), piece.pixel(8, 2));
        QCOMPARE(image.pixel(target.left(), target.top() + 3), piece.pixel(0, 3));
        QCOMPARE(image.pixel(target.right(), target.bottom() - 3), piece.pixel(11, 8));
        // Each part apart from the dotted corner is one flat colour, so a stretched part matches
        // exactly wherever it is sampled.
        QCOMPARE(image.pixel(target.center()), piece.pixel(6, 6));
        // Nothing outside the target.
        if (target.left() > 0)
            QCOMPARE(qAlpha(image.pixel(target.left() - 1, target.top())), 0);
        // The canvas is 80 wide, so column 79 is its last and has no neighbour to look at.
        if (target.right() < 79)
            QCOMPARE(qAlpha(image.pixel(target.right() + 1, target.bottom())), 0);
    }

    void targetSmallerThanMarginsShrinksCorners()
    {
        const QImage piece = ninePartPiece();
        // The margins ask for 3 + 3 = 6 pixels where the target has 4, so each corner is left with
        // 2. The canvas is larger than the target, so that (4,4) lies just outside it.
        const QImage image = drawn(SkinPicture(piece, QMargins(3, 3, 3, 3)), QSize(8, 8), QRect(0, 0, 4, 4));
        // Each corner gets half the room; the middle parts vanish.
        QCOMPARE(image.pixel(0, 0), piece.pixel(0, 0));
        QCOMPARE(image.pixel(3, 0), piece.pixel(11, 0));
        QCOMPARE(image.pixel(0, 3), piece.pixel(0, 11));
        QCOMPARE(image.pixel(3, 3), piece.pixel(11, 11));
        QCOMPARE(qAlpha(image.pixel(4, 4)), 0);
    }

    void zeroMarginsStretchTheWholePiece()
    {
        QImage piece(2, 2, QImage::Format_ARGB32_Premultiplied);
        piece.setPixel(0, 0, 0xffff0000);
        piece.setPixel(1, 0, 0xff00ff00);
        piece.setPixel(0, 1, 0xff0000ff);
        piece.setPixel(1, 1, 0xffffffff);
        // Each source pixel becomes a block of 10 by 10. Pixels 9 and 10 lie on either side of the
        // border and must be pure colours, so the scaling may not smooth.
        const QImage image = drawn(SkinPicture(piece, QMargins()), QSize(20, 20), QRect(0, 0, 20, 20));
        QCOMPARE(image.pixel(0, 0), piece.pixel(0, 0));
        QCOMPARE(image.pixel(9, 9), piece.pixel(0, 0));
        QCOMPARE(image.pixel(10, 0), piece.pixel(1, 0));
        QCOMPARE(image.pixel(0, 19), piece.pixel(0, 1));
        QCOMPARE(image.pixel(19, 10), piece.pixel(1, 1));
    }

    void nullPictureDrawsNothing()
    {
        const QImage image = drawn(SkinPicture(), QSize(10, 10), QRect(0, 0, 10, 10));
        QCOMPARE(qAlpha(image.pixel(5, 5)), 0);
    }

    void font_data()
    {
        QTest::addColumn<Values>("values");
        // The face the skin names, asked for after any face of the same widths.
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        // Arial, 14 pixels and not bold are the defaults; the rows below change one value at a
        // time to show that each falls back by itself.
        QTest::newRow("no font keys") << Values{} << "Arial" << 14 << false;
        QTest::newRow("skin's font") << Values{{"fontname", "Verdana"}, {"fontheight", "18"}, {"fontbold", "1"}}
                                     << "Verdana" << 18 << true;
        QTest::newRow("name only") << Values{{"fontname", "Tahoma"}} << "Tahoma" << 14 << false;
        QTest::newRow("height only") << Values{{"fontheight", "11"}} << "Arial" << 11 << false;
        QTest::newRow("empty name") << Values{{"fontname", ""}} << "Arial" << 14 << false;
        QTest::newRow("height not a number") << Values{{"fontheight", "big"}} << "Arial" << 14 << false;
        // Zero is a number but no usable height, so it gets the default just as the word does.
        QTest::newRow("height zero") << Values{{"fontheight", "0"}} << "Arial" << 14 << false;
    }

    void font()
    {
        QFETCH(Values, values);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const QFont font = SkinControl("button", values, {}).font();
        QCOMPARE(font.families().last(), family);
        // pixelSize() is -1 for a font sized in points, so this also checks the unit.
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bold);
    }

    void valuesCompareKeysWithoutCase()
    {
        // The map is given with lower-case keys and asked in other spellings. "green-ish" is
        // neither a colour nor a number, so it tests both fallbacks.
        const SkinControl control("grid", {{"linecolor", "#102030"}, {"glyphwidth", "16"}, {"fixedcolor", "green-ish"}},
                                  {});
        QCOMPARE(control.value("LineColor"), QStringLiteral("#102030"));
        QCOMPARE(control.color("LINECOLOR", Qt::black), QColor(0x102030));
        QCOMPARE(control.color("FixedColor", Qt::red), QColor(Qt::red));
        QCOMPARE(control.color("Missing", Qt::blue), QColor(Qt::blue));
        QCOMPARE(control.integer("GlyphWidth", 0), 16);
        QCOMPARE(control.integer("FixedColor", 7), 7);
        QVERIFY(control.value("Missing").isEmpty());
    }
};

// QFont needs a GUI application, so the guiless main of the skin data tests would not do here.
QTEST_MAIN(TestSkinDrawing)
#include "tst_skin_drawing.moc"
