/*
 * Turns a skin's files into SkinContents: it parses the description, reads the listed pictures,
 * then cuts the pieces that the form, the caption buttons and the controls name. The cutter checks
 * references against the sizes of pictures already read, so readPictures() has to run first.
 * Errors leave as exceptions, so a caller gets a whole skin or none. Names are lower-cased both
 * when stored and when looked up, which is what makes them ignore case.
 */
#include "skin/SkinReader.h"

#include "errors/Errors.h"
#include "ini/IniDocument.h"
#include "skin/SkinImageFile.h"

#include <QList>
#include <QStringList>

namespace dravik {

namespace {

const QString versionSection = QStringLiteral("VERSION");
const QString picturesSection = QStringLiteral("PICTURES");
const QString formSection = QStringLiteral("FORMINFO");
const QString objectsSection = QStringLiteral("SKINOBJECTS");
const QString controlsSection = QStringLiteral("SKINCONTROLS");

// The skins were made on a file system that ignores case, so their files are
// found the same way.
const QByteArray *findFile(const SkinFiles &files, const QString &name)
{
    // The map's own lookup minds case, so the names are compared one by one; of two that differ
    // only in case, the first in map order wins. The pointer returned leads into `files` and is
    // good only while that map stays unchanged.
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (file.key().compare(name, Qt::CaseInsensitive) == 0)
            return &file.value();
    }
    return nullptr;
}

SkinPictureFiles readPictures(const IniDocument &ini, const SkinFiles &files)
{
    SkinPictureFiles pictures;
    for (const auto &[name, fileName] : ini.section(picturesSection)) {
        const QByteArray *data = findFile(files, fileName);
        if (!data)
            throw DravikError(QStringLiteral("Skin picture \"%1\" not found").arg(fileName));
        // A listed picture is read even if no key refers to it, so a bad file stops the load here
        // and not at some later drawing. Names that differ only in case share one entry, and the
        // later one replaces the earlier.
        pictures.insert(name.toLower(), SkinImageFile::read(fileName, *data));
    }
    return pictures;
}

DravikError invalidValue(const QString &key, const QString &value)
{
    return DravikError(QStringLiteral("Skin key \"%1\" has an invalid value \"%2\"").arg(key, value));
}

// A comma-separated list of exactly `count` integers.
QList<int> parseNumbers(const QStringList &items, const QString &key, const QString &value)
{
    // How many items there are is for the callers to check; here each one must be a whole number,
    // with spaces around it allowed. " 4" passes, while "4.5" or an empty item throws, quoting the
    // whole value.
    QList<int> numbers;
    for (const QString &item : items) {
        bool ok = false;
        numbers.append(item.trimmed().toInt(&ok));
        if (!ok)
            throw invalidValue(key, value);
    }
    return numbers;
}

// Turns "picture,x,y,w,h" or "picture,x,y,w,h,left,top,right,bottom" into the
// piece it names.
class PictureCutter {
public:
    explicit PictureCutter(const SkinPictureFiles &pictures) : m_pictures(pictures) {}

    SkinPicture cut(const QString &key, const QString &reference) const
    {
        const QStringList items = reference.split(QLatin1Char(','));
        // Five items are a name and a rectangle; nine add the four margins.
        if (items.size() != 5 && items.size() != 9)
            throw invalidValue(key, reference);
        const QString pictureName = items.first().trimmed();
        const auto picture = m_pictures.constFind(pictureName.toLower());
        if (picture == m_pictures.cend())
            throw DravikError(QStringLiteral("Skin picture \"%1\" is not listed in [PICTURES]").arg(pictureName));
        // Without the name in front, the rectangle is numbers 0 to 3 and the margins, if given,
        // are 4 to 7.
        const QList<int> numbers = parseNumbers(items.mid(1), key, reference);
        const QRect piece(numbers[0], numbers[1], numbers[2], numbers[3]);
        const QMargins margins =
            numbers.size() == 8 ? QMargins(numbers[4], numbers[5], numbers[6], numbers[7]) : QMargins();
        // The piece may touch the picture's edges: in a picture 100 wide, x 80 with width 20
        // covers columns 80 to 99 and passes, while x 81 does not.
        if (piece.isEmpty() || !QRect(QPoint(), (*picture)->size()).contains(piece))
            throw DravikError(
                QStringLiteral("Skin key \"%1\" names a piece outside the picture \"%2\"").arg(key, pictureName));
        // Opposite margins may meet but not overlap: a piece 20 wide takes 12 and 8, not 12 and 9.
        // SkinPicture::draw() counts on this, since its source middle is the width less both
        // margins.
        if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0 ||
            margins.left() + margins.right() > piece.width() || margins.top() + margins.bottom() > piece.height())
            throw invalidValue(key, reference);
        return SkinPicture(*picture, piece, margins);
    }

private:
    // Held by reference, so the pictures must outlive the cutter.
    const SkinPictureFiles &m_pictures;
};

// Picture keys of a control section: "...Picture", "Glyphs", "Icons".
bool isPictureKey(const QString &key)
{
    // "Glyphs" has to match as a whole, so GlyphWidth and GlyphHeight stay plain numbers.
    return key.endsWith(QLatin1String("picture"), Qt::CaseInsensitive) ||
        key.compare(QLatin1String("glyphs"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("icons"), Qt::CaseInsensitive) == 0;
}

// Reads [FORMINFO] over the defaults of SkinFormInfo. Empty text keeps the default, but malformed
// text throws, which is stricter than SkinControl, where a bad number or colour quietly gives the
// fallback.
class FormInfoReader {
public:
    FormInfoReader(const IniDocument &ini, const PictureCutter &cutter) : m_ini(ini), m_cutter(cutter) {}

    SkinFormInfo read() const
    {
        SkinFormInfo form;
        const QString border = text(QStringLiteral("Border"));
        if (!border.isEmpty()) {
            const QStringList items = border.split(QLatin1Char(','));
            if (items.size() != 4)
                throw invalidValue(QStringLiteral("Border"), border);
            const QList<int> widths = parseNumbers(items, QStringLiteral("Border"), border);
            form.border = QMargins(widths[0], widths[1], widths[2], widths[3]);
        }
        // The member's present value goes in as the fallback, so the defaults are written down
        // only in SkinFormInfo.
        form.captionHeight = number(QStringLiteral("CaptionHeight"), form.captionHeight);
        form.buttonSpacing = number(QStringLiteral("ButtonSpacing"), form.buttonSpacing);
        form.buttonMargin = number(QStringLiteral("ButtonMargin"), form.buttonMargin);
        form.frame = picture(QStringLiteral("Frame"));
        form.caption = picture(QStringLiteral("Caption"));
        form.inactiveCaption = picture(QStringLiteral("InactiveCaption"));
        const QString face = text(QStringLiteral("FaceColor"));
        if (!face.isEmpty()) {
            form.faceColor = QColor::fromString(face);
            if (!form.faceColor.isValid())
                throw invalidValue(QStringLiteral("FaceColor"), face);
        }
        return form;
    }

private:
    QString text(const QString &key) const { return m_ini.value(formSection, key); }

    int number(const QString &key, int fallback) const
    {
        const QString value = text(key);
        if (value.isEmpty())
            return fallback;
        // The text is passed as a single item and not split, so "22,5" is refused rather than read
        // as 22.
        return parseNumbers({value}, key, value).first();
    }

    SkinPicture picture(const QString &key) const
    {
        const QString value = text(key);
        return value.isEmpty() ? SkinPicture() : m_cutter.cut(key, value);
    }

    const IniDocument &m_ini;
    const PictureCutter &m_cutter;
};

QHash<QString, SkinPicture> readCaptionButtons(const IniDocument &ini, const PictureCutter &cutter)
{
    QHash<QString, SkinPicture> buttons;
    // Empty values are not skipped here as they are in the other sections: cut() finds one item
    // instead of five or nine and throws.
    for (const auto &[key, value] : ini.section(objectsSection))
        buttons.insert(key.toLower(), cutter.cut(key, value));
    return buttons;
}

QHash<QString, SkinControl> readControls(const IniDocument &ini, const PictureCutter &cutter)
{
    QHash<QString, SkinControl> controls;
    for (const auto &[kind, sectionName] : ini.section(controlsSection)) {
        if (!ini.hasSection(sectionName))
            throw DravikError(
                QStringLiteral("Skin section [%1] for control kind \"%2\" not found").arg(sectionName, kind));
        QHash<QString, QString> values;
        QHash<QString, SkinPicture> pictures;
        for (const auto &[key, value] : ini.section(sectionName)) {
            // The text of a picture key is kept as well, so value() can still give it. An empty
            // picture key gets no picture, and the control sees a null one.
            values.insert(key.toLower(), value);
            if (isPictureKey(key) && !value.isEmpty())
                pictures.insert(key.toLower(), cutter.cut(key, value));
        }
        // The kind is stored in lower case to match the lookup in TbsSkinData::control().
        controls.insert(kind.toLower(), SkinControl(kind.toLower(), values, pictures));
    }
    return controls;
}

} // namespace

SkinContents readSkin(const SkinFiles &files, const QString &descriptionName)
{
    const QByteArray *description = findFile(files, descriptionName);
    if (!description)
        throw DravikError(QStringLiteral("Skin file \"%1\" not found").arg(descriptionName));
    const IniDocument ini = IniDocument::parse(*description);

    SkinContents skin;
    skin.name = ini.value(versionSection, QStringLiteral("Name"));
    // TbsSkinData::isEmpty() takes an empty name to mean that no skin is loaded, so a skin without
    // one cannot be let through.
    if (skin.name.isEmpty())
        throw DravikError(QStringLiteral("Skin file \"%1\" names no skin in [VERSION]").arg(descriptionName));
    skin.pictures = readPictures(ini, files);
    // The pieces cut from here on share ownership of their files, so they stay usable when
    // skin.pictures is later moved or replaced.
    const PictureCutter cutter(skin.pictures);
    skin.form = FormInfoReader(ini, cutter).read();
    skin.captionButtons = readCaptionButtons(ini, cutter);
    skin.controls = readControls(ini, cutter);
    return skin;
}

} // namespace dravik
