// The invoice track window as drawn: under each stored skin, the caption bar,
// the panels and the grid show that skin's pictures and colours (the
// caption-bar buttons are the frame's own tests).

#include "invoice_track/FrmDravik.h"
#include "skin/SkinControl.h"
#include "skin/TbsCompressedStoredSkin.h"
#include "skin/TbsSkinData.h"
#include "skin/TbsStoredSkin.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinPanel.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QTest>

using namespace dravik;

namespace {

// What `picture` looks like drawn over a `size` area.
QImage drawn(const SkinPicture &picture, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.draw(painter, QRect(QPoint(), size));
    return image;
}

QColor pixel(const QImage &image, const QPoint &at) { return image.pixelColor(at); }

} // namespace

class FormDravikLookTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_form = std::make_unique<TFormDravik>(nullptr);
        QFETCH(QString, skin);
        const bool stored = skin == QLatin1String("stored");
        // The window is built with the compressed skin loaded last; the
        // stored one is loaded again to see it drawn.
        if (stored)
            m_form->bsSkinData1->loadSkin(*m_form->bsStoredSkin1);
        // What the window should look like comes from the skin itself, read
        // apart from the window's own skin data.
        m_skin = new TbsSkinData(m_form.get());
        if (stored)
            m_skin->loadSkin(*m_form->bsStoredSkin1);
        else
            m_skin->loadSkin(*m_form->bsCompressedStoredSkin1);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void captionBarShowsTheSkinsCaptionPicture_data() { skins(); }
    void captionBarShowsTheSkinsCaptionPicture()
    {
        TbsBusinessSkinForm *frame = m_form->bsBusinessSkinForm1;
        const SkinFormInfo &info = m_skin->formInfo();
        const QRect bar = frame->captionBarRect();
        QCOMPARE(bar.height(), info.captionHeight);

        const SkinPicture &caption = m_form->isActiveWindow() ? info.caption : info.inactiveCaption;
        QVERIFY(!caption.isNull());
        const QImage expected = drawn(caption, bar.size());
        const QImage shown = frame->grab(bar).toImage();
        // The top row and the bottom row hold no caption text.
        for (const int y : {0, bar.height() - 1}) {
            for (const int x : {bar.width() / 2, bar.width() / 3})
                QCOMPARE(pixel(shown, {x, y}), pixel(expected, {x, y}));
        }
    }

    void panelsShowTheSkinsPanelPictures_data() { skins(); }
    void panelsShowTheSkinsPanelPictures()
    {
        const auto check = [this](QWidget *panel, const QString &kind) {
            const SkinPicture picture = m_skin->control(kind).picture(QStringLiteral("Picture"));
            QVERIFY(!picture.isNull());
            const QImage expected = drawn(picture, panel->size());
            const QImage shown = panel->grab().toImage();
            // Border and face, away from anything the panel holds.
            for (const QPoint at : {QPoint(0, panel->height() / 2), QPoint(panel->width() - 1, panel->height() / 2),
                                    QPoint(panel->width() - 3, panel->height() / 2), QPoint(5, panel->height() - 1)})
                QCOMPARE(pixel(shown, at), pixel(expected, at));
        };
        check(m_form->bsSkinPanel3, QStringLiteral("panel"));
        check(m_form->bsSkinPanel1, QStringLiteral("panel"));
        check(m_form->bsSkinStatusPanel1, QStringLiteral("statuspanel"));
    }

    void gridShowsTheSkinsColours_data() { skins(); }
    void gridShowsTheSkinsColours()
    {
        TbsSkinDBGrid *grid = m_form->bsSkinDBGrid1;
        const SkinControl look = m_skin->control(QStringLiteral("grid"));
        const QImage shown = grid->grab().toImage();

        // Below the titles there are no rows: the grid's face.
        const QColor face = look.color(QStringLiteral("FaceColor"), QColor());
        QVERIFY(face.isValid());
        QCOMPARE(pixel(shown, {grid->width() / 2, grid->height() - 10}), face);

        // The titles stand on the skin's fixed-cell picture.
        const SkinPicture fixed = look.picture(QStringLiteral("FixedPicture"));
        QVERIFY(!fixed.isNull());
        const QHeaderView *titles = grid->horizontalHeader();
        const QRect title(titles->mapTo(grid, QPoint(titles->sectionViewportPosition(0), 0)),
                          QSize(titles->sectionSize(0), titles->height()));
        const QImage expected = drawn(fixed, title.size());
        QCOMPARE(pixel(shown, title.topLeft() + QPoint(title.width() / 2, 0)), pixel(expected, {title.width() / 2, 0}));
        QCOMPARE(pixel(shown, title.bottomLeft() + QPoint(title.width() / 2, 0)),
                 pixel(expected, {title.width() / 2, title.height() - 1}));
    }

private:
    static void skins()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("stored, loaded again") << QStringLiteral("stored");
        QTest::newRow("compressed, loaded last as the window is built") << QStringLiteral("compressed");
    }

    std::unique_ptr<TFormDravik> m_form;
    TbsSkinData *m_skin = nullptr;
};

QTEST_MAIN(FormDravikLookTest)
#include "tst_form_dravik_look.moc"
