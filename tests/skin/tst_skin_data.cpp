#include "errors/Errors.h"
#include "skin/SkinBlock.h"
#include "skin/SkinFiles.h"
#include "skin/TbsCompressedStoredSkin.h"
#include "skin/TbsSkinData.h"
#include "skin/TbsStoredSkin.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <iterator>

using namespace dravik;

namespace {

// Jade is a folder of separate files read by TbsStoredSkin; Ember is a single packed file read by
// TbsCompressedStoredSkin. Neither class is given the other's path when a good skin is wanted.
const QString jadeFolder = QStringLiteral(":/skins/jade");
const QString emberBlock = QStringLiteral(":/skins/ember.skz");

// A skin held in memory, for skins broken on purpose.
class MemorySkin : public SkinSource {
public:
    // Takes the files by value, so a test can edit its own map, pass it in and go on using it.
    explicit MemorySkin(SkinFiles files) : m_files(std::move(files)) {}
    SkinFiles files() const override { return m_files; }
    // The rows for broken skins expect this name in their messages, as in: Skin file "SKIN.INI"
    // not found.
    QString fileName() const override { return QStringLiteral("SKIN.INI"); }

private:
    SkinFiles m_files;
};

// A compressed block of what `write` streams, as the packer streams it.
QByteArray packed(const std::function<void(QDataStream &)> &write)
{
    // The stream writes straight into this array, so it is complete when `write` returns and
    // nothing has to be flushed before compressing.
    QByteArray contents;
    QDataStream out(&contents, QIODevice::WriteOnly);
    // Fixes the encoding of strings, byte arrays and maps, so the bytes do not shift with the Qt
    // version that builds the test.
    out.setVersion(QDataStream::Qt_6_0);
    write(out);
    return qCompress(contents);
}

// The message of the DravikError `action` throws; a null string when it
// throws none.
QString errorOf(const std::function<void()> &action)
{
    // Only a DravikError counts as the expected failure; any other exception passes through and is
    // not mistaken for one.
    try {
        action();
    } catch (const DravikError &error) {
        return error.message();
    }
    // The expected messages are all non-empty, so an action that throws nothing fails the caller's
    // comparison.
    return {};
}

// The keys each control kind of our skins gives, besides the font and face
// keys every kind has; true for picture keys.
QList<std::pair<QString, QList<std::pair<QString, bool>>>> controlKeys()
{
    // Kinds are in lower case because controlKinds compares them with what kind() returns. The
    // flag works both ways: a true key must give a picture and a false key must not. The empty
    // list of stdlabel still yields rows, for the shared keys.
    return {
        {"button",
         {{"Picture", true},
          {"ActivePicture", true},
          {"DownPicture", true},
          {"DisabledPicture", true},
          {"ActiveFontColor", false},
          {"DisabledFontColor", false}}},
        {"panel", {{"Picture", true}, {"LightColor", false}, {"ShadowColor", false}}},
        {"statuspanel", {{"Picture", true}}},
        {"grid",
         {{"FixedColor", false},
          {"FixedFontColor", false},
          {"FixedPicture", true},
          {"SelectionColor", false},
          {"SelectionFontColor", false},
          {"LineColor", false}}},
        {"listbox", {{"SelectionColor", false}, {"SelectionFontColor", false}, {"Picture", true}}},
        {"stdlabel", {}},
        {"menu",
         {{"SelectionColor", false},
          {"SelectionFontColor", false},
          {"Picture", true},
          {"ItemPicture", true},
          {"SelectedItemPicture", true}}},
        {"hint", {{"Picture", true}}},
        {"scrollbar",
         {{"UpButtonPicture", true},
          {"UpButtonDownPicture", true},
          {"DownButtonPicture", true},
          {"DownButtonDownPicture", true},
          {"LeftButtonPicture", true},
          {"LeftButtonDownPicture", true},
          {"RightButtonPicture", true},
          {"RightButtonDownPicture", true},
          {"TrackPicture", true},
          {"TrackDownPicture", true},
          {"ThumbPicture", true},
          {"ThumbDownPicture", true}}},
        {"navigator", {{"Glyphs", true}, {"GlyphWidth", false}, {"GlyphHeight", false}}},
        {"message", {{"Icons", true}}},
    };
}

// None of these names a picture, so controlKinds_data gives each of them false.
const QStringList everyKindKeys{"FontName", "FontHeight", "FontBold", "FontColor", "FaceColor"};

} // namespace

class TestSkinData : public QObject {
    Q_OBJECT

private slots:
    void storedSkinsLoad_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("faceColor");
        // A QColor made from an RGB number is opaque, so six hex digits are enough: 0xe6f2ea is
        // the FaceColor=#e6f2ea of Jade's SKIN.INI.
        QTest::newRow("stored Jade") << false << "Jade" << QColor(0xe6f2ea);
        QTest::newRow("compressed Ember") << true << "Ember" << QColor(0x3b2a20);
    }

    void storedSkinsLoad()
    {
        QFETCH(bool, compressed);
        QFETCH(QString, name);
        QFETCH(QColor, faceColor);
        TbsSkinData skin(nullptr);
        loadOurSkin(skin, compressed);

        QCOMPARE(skin.skinName(), name);
        const SkinFormInfo &form = skin.formInfo();
        // Both skins share one geometry, so the sizes and margins below are constants; only the
        // name and the face colour come from the row.
        QCOMPARE(form.border, QMargins(4, 4, 4, 4));
        QCOMPARE(form.captionHeight, 22);
        QCOMPARE(form.faceColor, faceColor);
        QCOMPARE(form.buttonSpacing, 2);
        QCOMPARE(form.buttonMargin, 4);
        QCOMPARE(form.frame.size(), QSize(64, 64));
        QCOMPARE(form.frame.margins(), QMargins(6, 26, 6, 6));
        QCOMPARE(form.caption.size(), QSize(64, 22));
        QCOMPARE(form.inactiveCaption.size(), QSize(64, 22));
        // QImage compares pixel contents, so the two captions must really look different and not
        // just be separate objects.
        QVERIFY(form.caption.image() != form.inactiveCaption.image());
        QCOMPARE(skin.picture("FRAME").size(), QSize(64, 64));
        // Unknown names give null results and do not throw, so a caller has to test isNull().
        QVERIFY(skin.picture("no such picture").isNull());
        QVERIFY(skin.control("no such kind").isNull());
    }

    void captionButtons_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("look");
        // In the order of CaptionButton.
        const char *buttons[] = {"SysMenu", "Minimize", "Maximize", "Restore", "RollUp", "RollDown", "Close"};
        // In the order of ButtonLook, because the test casts the index to it. The empty string is
        // the plain look, which gives row names such as "Jade CloseButton" beside "Jade
        // CloseButtonDown".
        const char *looks[] = {"", "Active", "Down"};
        // Two skins, seven buttons and three looks make 42 rows.
        for (bool compressed : {false, true}) {
            for (int button = 0; button < int(std::size(buttons)); ++button) {
                for (int look = 0; look < 3; ++look) {
                    QTest::addRow("%s %sButton%s", compressed ? "Ember" : "Jade", buttons[button], looks[look])
                        << compressed << button << look;
                }
            }
        }
    }

    void captionButtons()
    {
        QFETCH(bool, compressed);
        QFETCH(int, button);
        QFETCH(int, look);
        TbsSkinData skin(nullptr);
        loadOurSkin(skin, compressed);
        const SkinPicture picture = skin.captionButton(CaptionButton(button), ButtonLook(look));
        QCOMPARE(picture.size(), QSize(18, 18));
        // Each look of a button is a picture of its own.
        const int other = (look + 1) % 3;
        // The other look is the next one round: 0 meets 1, 1 meets 2 and 2 meets 0, so the three
        // rows of a button compare each pair once.
        QVERIFY(picture.image() != skin.captionButton(CaptionButton(button), ButtonLook(other)).image());
    }

    void controlKinds_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("isPicture");
        // One row for each key, so a failure names the skin, the kind and the key. The five shared
        // keys come first for each kind: eleven kinds give 55 such rows for a skin, and the keys
        // of their own add 41.
        for (bool compressed : {false, true}) {
            for (const auto &[kind, keys] : controlKeys()) {
                for (const QString &key : everyKindKeys)
                    QTest::addRow("%s %s %s", compressed ? "Ember" : "Jade", qPrintable(kind), qPrintable(key))
                        << compressed << kind << key << false;
                for (const auto &[key, isPicture] : keys)
                    QTest::addRow("%s %s %s", compressed ? "Ember" : "Jade", qPrintable(kind), qPrintable(key))
                        << compressed << kind << key << isPicture;
            }
        }
    }

    void controlKinds()
    {
        QFETCH(bool, compressed);
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(bool, isPicture);
        TbsSkinData skin(nullptr);
        loadOurSkin(skin, compressed);
        // Asked for in upper case while the table is in lower case: the lookup must ignore case,
        // and kind() must still answer in lower case.
        const SkinControl control = skin.control(kind.toUpper());
        QVERIFY(!control.isNull());
        QCOMPARE(control.kind(), kind);
        QVERIFY2(!control.value(key).isEmpty(), qPrintable(key));
        // Compared with the flag, not just tested for true: a plain value such as GlyphWidth must
        // not pass as a picture either.
        QCOMPARE(!control.picture(key).isNull(), isPicture);
        // The fallback is an invalid colour, so a key that is missing or does not parse fails here
        // and is not hidden by a default.
        if (key.endsWith("Color"))
            QVERIFY(control.color(key, QColor()).isValid());
    }

    void navigatorAndMessagePictures_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("Jade") << false;
        QTest::newRow("Ember") << true;
    }

    void navigatorAndMessagePictures()
    {
        QFETCH(bool, compressed);
        TbsSkinData skin(nullptr);
        loadOurSkin(skin, compressed);
        const SkinControl navigator = skin.control("navigator");
        const int glyphWidth = navigator.integer("GlyphWidth", 0);
        const int glyphHeight = navigator.integer("GlyphHeight", 0);
        // The glyphs sit in one picture, ten across and two down, with the glyph size taken from
        // the skin's own keys. Glyphs of 16 by 16, for example, need a picture of 160 by 32.
        QCOMPARE(navigator.picture("Glyphs").size(), QSize(10 * glyphWidth, 2 * glyphHeight));
        // Four icons of 32 by 32 side by side make 128 by 32, the piece that Jade's Icons key cuts
        // from messageicons.
        QCOMPARE(skin.control("message").picture("Icons").size(), QSize(4 * 32, 32));
    }

    void skinsLookDifferent()
    {
        TbsSkinData jade(nullptr);
        TbsSkinData ember(nullptr);
        loadOurSkin(jade, false);
        loadOurSkin(ember, true);
        // One pixel inside the panel face stands for the whole of it, so a panel picture redrawn
        // in a skin must keep its typical colour at (8,8).
        const QColor jadePanel = jade.control("panel").picture("Picture").image().pixelColor(8, 8);
        const QColor emberPanel = ember.control("panel").picture("Picture").image().pixelColor(8, 8);
        // Jade is light and green, Ember dark and warm.
        QVERIFY(jadePanel.green() > jadePanel.red() && jadePanel.lightness() > 160);
        // Lightness runs from 0 to 255. The limits of 160 and 100 leave a gap between them, so
        // neither skin could pass as the other.
        QVERIFY(emberPanel.red() > emberPanel.blue() && emberPanel.lightness() < 100);
        // Both calls pass the same black, so the difference has to come from the skins themselves.
        QVERIFY(jade.control("button").fontColor(Qt::black) != ember.control("button").fontColor(Qt::black));
    }

    void secondSkinReplacesFirst()
    {
        TbsSkinData skin(nullptr);
        QSignalSpy changed(&skin, &TbsSkinData::skinChanged);
        QString nameSeenBySignal;
        connect(&skin, &TbsSkinData::skinChanged, this, [&] { nameSeenBySignal = skin.skinName(); });

        QVERIFY(skin.isEmpty());
        loadOurSkin(skin, false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(nameSeenBySignal, QStringLiteral("Jade"));
        const QImage jadeFrame = skin.formInfo().frame.image();
        const QColor jadeGridSelection = skin.control("grid").color("SelectionColor", Qt::black);

        loadOurSkin(skin, true);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(nameSeenBySignal, QStringLiteral("Ember"));
        QCOMPARE(skin.skinName(), QStringLiteral("Ember"));
        QVERIFY(skin.formInfo().frame.image() != jadeFrame);
        QVERIFY(skin.control("grid").color("SelectionColor", Qt::black) != jadeGridSelection);
        QCOMPARE(skin.control("grid").color("SelectionColor", Qt::black), QColor(0xa04812));
    }

    // Each row is one edit of Jade's files: the file to change, the text to look for, its
    // replacement and the message that loading must give. The unedited set loads, so the edit
    // alone causes the failure.
    void brokenSkinThrowsAndKeepsPrevious_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("from"); // null: remove the file; empty: replace it whole
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("message");

        QTest::newRow("no SKIN.INI") << "SKIN.INI" << QByteArray() << QByteArray()
                                     << R"(Skin file "SKIN.INI" not found)";
        QTest::newRow("picture file missing")
            << "button.png" << QByteArray() << QByteArray() << R"(Skin picture "button.png" not found)";
        // QByteArray("") is empty but not null, unlike QByteArray(), and this difference decides
        // between replacing the file and removing it.
        QTest::newRow("picture not an image") << "button.png" << QByteArray("") << QByteArray("not a picture")
                                              << R"(Skin picture "button.png" cannot be read)";
        // Renames the key and leaves the rest of the section alone, so what is missing is the name
        // and not [VERSION].
        QTest::newRow("no skin name") << "SKIN.INI" << QByteArray("Name=Jade") << QByteArray("Title=Jade")
                                      << R"(Skin file "SKIN.INI" names no skin in [VERSION])";
        // Changes the list of pictures, not the files: hint.png is still there, but the list now
        // asks for a file that is not.
        QTest::newRow("listed picture file missing")
            << "SKIN.INI" << QByteArray("hint=hint.png") << QByteArray("hint=hint2.png")
            << R"(Skin picture "hint2.png" not found)";
        // The comma ends the picture's name, so only the name changes and the numbers after it
        // stay as they were.
        QTest::newRow("piece of unlisted picture")
            << "SKIN.INI" << QByteArray("Picture=hint,") << QByteArray("Picture=hints,")
            << R"(Skin picture "hints" is not listed in [PICTURES])";
        // Wrong by a single row. The good piece starts at 36 and is 18 high, ending at 54, which
        // is the height of the picture; starting at 37 it would end at 55.
        QTest::newRow("piece outside its picture")
            << "SKIN.INI" << QByteArray("CloseButtonDown=captionbuttons,90,36,18,18")
            << QByteArray("CloseButtonDown=captionbuttons,90,37,18,18")
            << R"(Skin key "CloseButtonDown" names a piece outside the picture "captionbuttons")";
        // After the picture's name a piece needs x, y, width and height; here the height is gone.
        QTest::newRow("piece of three numbers")
            << "SKIN.INI" << QByteArray("Icons=messageicons,0,0,128,32") << QByteArray("Icons=messageicons,0,0,128")
            << R"(Skin key "Icons" has an invalid value "messageicons,0,0,128")";
        QTest::newRow("piece with a word")
            << "SKIN.INI" << QByteArray("Icons=messageicons,0,0,128,32") << QByteArray("Icons=messageicons,0,0,wide,32")
            << R"(Skin key "Icons" has an invalid value "messageicons,0,0,wide,32")";
        // The margins are left, top, right and bottom. Left 9 and right 8 add up to 17 in a piece
        // 16 wide, while top and bottom still fit with 4 out of 16.
        QTest::newRow("margins wider than piece")
            << "SKIN.INI" << QByteArray("Picture=hint,0,0,16,16,2,2,2,2")
            << QByteArray("Picture=hint,0,0,16,16,9,2,8,2")
            << R"(Skin key "Picture" has an invalid value "hint,0,0,16,16,9,2,8,2")";
        // The entry maps the kind to the section that describes it, so the message has to name
        // both the section looked for and the kind.
        QTest::newRow("control section missing") << "SKIN.INI" << QByteArray("hint=HINT") << QByteArray("hint=TOOLTIP")
                                                 << R"(Skin section [TOOLTIP] for control kind "hint" not found)";
        QTest::newRow("border of three widths")
            << "SKIN.INI" << QByteArray("Border=4,4,4,4") << QByteArray("Border=4,4,4")
            << R"(Skin key "Border" has an invalid value "4,4,4")";
        QTest::newRow("caption height not a number")
            << "SKIN.INI" << QByteArray("CaptionHeight=22") << QByteArray("CaptionHeight=tall")
            << R"(Skin key "CaptionHeight" has an invalid value "tall")";
        // Seven characters as before, but g is not a hex digit, so a check of the length alone
        // would let it through.
        QTest::newRow("face colour not a colour")
            << "SKIN.INI" << QByteArray("FaceColor=#e6f2ea") << QByteArray("FaceColor=#e6f2eg")
            << R"(Skin key "FaceColor" has an invalid value "#e6f2eg")";
    }

    void brokenSkinThrowsAndKeepsPrevious()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, message);

        // The files come from the real Jade and are changed only in memory; the stored skin stays
        // as it is for the other rows.
        SkinFiles files = TbsStoredSkin(jadeFolder, nullptr).files();
        // Catches a misspelt file name in a row. Without it, files[file] would add a new entry and
        // leave the real file unchanged.
        QVERIFY(files.contains(file));
        // Null has to be tested before empty, because a null QByteArray is empty as well and would
        // end up replacing the file.
        if (from.isNull()) {
            files.remove(file);
        } else if (from.isEmpty()) {
            files[file] = to;
        } else {
            // A replace that finds nothing changes nothing, so a row whose text no longer occurs
            // in SKIN.INI stops here with that text and not later with a puzzling missing error.
            QVERIFY2(files[file].contains(from), from.constData());
            files[file].replace(from, to);
        }

        TbsSkinData skin(nullptr);
        // The earlier skin is Ember and the broken one is made from Jade, so anything of Jade that
        // leaks in shows up in the name and the colour below.
        loadOurSkin(skin, true);
        // Created after the good load, so the count starts at zero and that load's signal is not
        // in it.
        QSignalSpy changed(&skin, &TbsSkinData::skinChanged);
        QCOMPARE(errorOf([&] { skin.loadSkin(MemorySkin(files)); }), message);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(skin.skinName(), QStringLiteral("Ember"));
        QCOMPARE(skin.formInfo().faceColor, QColor(0x3b2a20));
        // Several rows break the hint control or its picture, so this is where a skin replaced
        // halfway would show.
        QVERIFY(!skin.control("hint").picture("Picture").isNull());
    }

    void pictureWhoseNameMisnamesItsFormatLoadsByItsData()
    {
        // A picture is read by the handler its suffix names; one whose data
        // is of another format is recognised by its data.
        SkinFiles files = TbsStoredSkin(jadeFolder, nullptr).files();
        QByteArray &panel = files[QStringLiteral("panel.png")];
        const QImage original = QImage::fromData(panel, "PNG");
        QVERIFY(!original.isNull());
        panel.clear();
        QBuffer asBitmap(&panel);
        asBitmap.open(QIODevice::WriteOnly);
        QVERIFY(original.save(&asBitmap, "BMP"));

        TbsSkinData skin(nullptr);
        skin.loadSkin(MemorySkin(files));
        QCOMPARE(skin.picture("panel").convertToFormat(QImage::Format_RGB32),
                 original.convertToFormat(QImage::Format_RGB32));
    }

    void pictureDamagedPastItsHeaderLoadsAndDrawsNothing()
    {
        // A picture is decoded when first drawn, so loading only sees its
        // header; a file cut short inside its pixel data still loads, keeps
        // its size for the pieces cut from it, and draws transparent.
        SkinFiles files = TbsStoredSkin(jadeFolder, nullptr).files();
        // A reference into the map: cutting it short changes the file that MemorySkin hands over.
        QByteArray &panel = files[QStringLiteral("panel.png")];
        const qsizetype pixels = panel.indexOf("IDAT");
        QVERIFY(pixels > 0);
        // IDAT is the four-letter type of the PNG chunk that holds pixel data. Keeping eight bytes
        // from there leaves the type and four bytes of data; the IHDR chunk with the width and
        // height comes earlier and stays whole.
        panel.truncate(pixels + 8);

        TbsSkinData skin(nullptr);
        skin.loadSkin(MemorySkin(files));
        const SkinPicture face = skin.control("panel").picture("Picture");
        QVERIFY(!face.isNull());
        // The size known from the header and the size of the image made on drawing must agree, or
        // a nine-slice would cut at the wrong places.
        QCOMPARE(face.image().size(), face.size());
        const QImage whole = skin.picture("panel");
        QCOMPARE(whole.size(), QSize(16, 16));
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x)
                QCOMPARE(whole.pixelColor(x, y).alpha(), 0);
        }
        QCOMPARE(skin.skinName(), QStringLiteral("Jade"));
    }

    void corruptBlockThrowsAndKeepsPrevious_data()
    {
        QFile file(emberBlock);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray block = file.readAll();
        QByteArray flipped = block;
        // Inverts 16 bytes a third of the way in, for example 0x0f to 0xf0. The length at the
        // front stays right, so the damage lies in the compressed data itself.
        for (qsizetype i = block.size() / 3; i < block.size() / 3 + 16; ++i)
            flipped[i] = char(~flipped[i]);
        QByteArray hugeClaim = block;
        // qCompress puts the uncompressed length first, in four bytes with the highest in front.
        // With 0x7f there the claim is at least 0x7f000000, or 2130706432 bytes, while the data
        // behind it is unchanged. The row guards against believing that number.
        hugeClaim[0] = char(0x7f);

        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << block.left(block.size() / 2);
        QTest::newRow("bytes flipped") << flipped;
        QTest::newRow("claims two gigabytes") << hugeClaim;
        QTest::newRow("not compressed") << QByteArray("SKIN.INI[VERSION]Name=Broken");
        // From here on the rows are well-formed compressed data with wrong contents, so unpacking
        // succeeds and the reading of the contents has to notice.
        const SkinFiles pictures{{"panel.png", "not much of a picture"}};
        const QByteArray description = "[VERSION]\nName=Broken\n";
        // Writes the map by hand: one entry, its name, then a length of 4096. Only nine bytes
        // follow, the four-byte length of "short" and its five letters.
        QTest::newRow("a picture longer than the block") << packed([&](QDataStream &out) {
            out << quint32(1) << QString("panel.png") << quint32(4096) << QByteArray("short");
        });
        QTest::newRow("a picture without a name") << packed([&](QDataStream &out) {
            out << SkinFiles{{QString(), "bytes"}} << description;
        });
        QTest::newRow("no description after the pictures") << packed([&](QDataStream &out) { out << pictures; });
        // A single extra byte is enough: the description must end exactly where the block ends.
        QTest::newRow("bytes after the description")
            << packed([&](QDataStream &out) { out << pictures << description << quint8(0); });
        // Unpacking puts the description into the same map under SKIN.INI, so a picture of that
        // name would collide with it.
        QTest::newRow("the description among the pictures") << packed([&](QDataStream &out) {
            out << SkinFiles{{"SKIN.INI", description}} << description;
        });
    }

    void corruptBlockThrowsAndKeepsPrevious()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("broken.skz");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before loading, so that the bytes are out of the file's buffer when the skin
        // reads the path.
        file.close();

        TbsSkinData skin(nullptr);
        loadOurSkin(skin, false);
        QSignalSpy changed(&skin, &TbsSkinData::skinChanged);
        const TbsCompressedStoredSkin broken(path, nullptr);
        // Every kind of damage gives the same message with the path in it. The file exists even in
        // the empty row, so the answer is corrupt and not "not found".
        QCOMPARE(errorOf([&] { skin.loadSkin(broken); }),
                 QStringLiteral("Compressed skin \"%1\" is corrupt").arg(path));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(skin.skinName(), QStringLiteral("Jade"));
    }

    void blockHoldsThePicturesThenTheDescription()
    {
        const SkinFiles files = TbsStoredSkin(jadeFolder, nullptr).files();
        const QByteArray block = packSkinBlock(files, QStringLiteral("SKIN.INI"));
        // unpackSkinBlock returns an optional, so the expected files are wrapped in one as well; a
        // block that cannot be read gives an empty optional and fails the comparison.
        QCOMPARE(unpackSkinBlock(block, QStringLiteral("SKIN.INI")), std::optional<SkinFiles>(files));
        // The INI text is the last thing in the block.
        QVERIFY(qUncompress(block).endsWith(files.value(QStringLiteral("SKIN.INI"))));
    }

    void missingStoredSkins_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("stored") << false << ":/skins/none"
                                << R"(Stored skin ":/skins/none" not found)";
        QTest::newRow("compressed") << true << ":/skins/none.skz"
                                    << R"(Compressed skin ":/skins/none.skz" not found)";
    }

    void missingStoredSkins()
    {
        QFETCH(bool, compressed);
        QFETCH(QString, path);
        QFETCH(QString, message);
        TbsSkinData skin(nullptr);
        const TbsStoredSkin stored(path, nullptr);
        // Both sources are built for each row, though only one is loaded. Building one for a path
        // that does not exist must not throw, since this happens outside errorOf.
        const TbsCompressedStoredSkin packed(path, nullptr);
        // The two classes share only their base, so one branch is cast to it to give the
        // conditional a common type; it stays a reference and nothing is copied.
        QCOMPARE(errorOf([&] { skin.loadSkin(compressed ? static_cast<const SkinSource &>(packed) : stored); }),
                 message);
        // There was no earlier skin to keep, so a failed load has to leave the object as empty as
        // it began.
        QVERIFY(skin.isEmpty());
    }

    void storedSkinFiles()
    {
        // Both ways of storing a skin hand over the same set of files.
        const QStringList names{"SKIN.INI",      "button.png",       "caption.png",   "captionbuttons.png",
                                "frame.png",     "gridfixed.png",    "hint.png",      "listbox.png",
                                "menu.png",      "messageicons.png", "navigator.png", "panel.png",
                                "scrollbar.png", "statuspanel.png"};
        // Here the sources are made with new and handed to an owner, with no delete in the test;
        // elsewhere they are locals or temporaries with nullptr.
        QObject owner;
        auto *jade = new TbsStoredSkin(jadeFolder, &owner);
        auto *ember = new TbsCompressedStoredSkin(emberBlock, &owner);
        // Compared in order, so the list above must stay sorted. Capitals sort before small
        // letters, which puts SKIN.INI first.
        QCOMPARE(jade->files().keys(), names);
        QCOMPARE(ember->files().keys(), names);
        // Equal file names would also fit a block packed from Jade by mistake; the name inside
        // tells them apart.
        QVERIFY(ember->files().value("SKIN.INI").contains("Name=Ember"));
    }

private:
    // The source is a temporary that is gone when the call returns, so the tests also show that a
    // loaded skin no longer needs it. Errors are not caught: a good skin that fails to load fails
    // the test.
    static void loadOurSkin(TbsSkinData &skin, bool compressed)
    {
        if (compressed)
            skin.loadSkin(TbsCompressedStoredSkin(emberBlock, nullptr));
        else
            skin.loadSkin(TbsStoredSkin(jadeFolder, nullptr));
    }
};

// A core application is enough, since these tests use QImage and QColor but no fonts, pixmaps or
// windows.
QTEST_GUILESS_MAIN(TestSkinData)
#include "tst_skin_data.moc"
