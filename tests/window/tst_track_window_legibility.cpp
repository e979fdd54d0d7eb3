// Every text the invoice track window draws, read from its pixels under each
// stored skin: the strokes of the text stand out from what they are drawn on
// by a contrast of at least 4.5:1 (relative luminance, as for a web page's
// text), the caption, titles, cells, status line, hint, menu, every message
// box and the wait notice alike.

#include "invoice_track/FrmDravik.h"
#include "skin/TbsSkinData.h"
#include "skin/TbsStoredSkin.h"
#include "skinned_controls/SkinMessageDialog.h"
#include "skinned_controls/SkinWaitNotice.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinButton.h"
#include "skinned_controls/TbsSkinHint.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"
#include "support/TrackDatabase.h"
#include "template/ServerWaitGate.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <cmath>

using namespace dravik;
using dravik::testing::TrackDatabase;

namespace {

constexpr double legibleContrast = 4.5;
// Antialiased text keeps its full colour only in the cores of its strokes;
// a text of a few letters has at least this many such pixels.
constexpr int strokePixels = 6;

double luminance(const QColor &colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double contrast(const QColor &one, const QColor &other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// What a text drawn in `area` of `image` looks like. The skins' pictures
// shade from top to bottom, so each line of pixels has a background of its
// own: the colour most of that line shows. The text is every pixel apart
// from its line's background.
struct Reading {
    QColor background;
    double strongest = 1.0;
    int legiblePixels = 0;
    QString describe() const
    {
        return QStringLiteral("background %1 (middle line), strongest stroke %2:1, %3 pixels at %4:1 or more")
            .arg(background.name())
            .arg(strongest, 0, 'f', 2)
            .arg(legiblePixels)
            .arg(legibleContrast);
    }
};

QRgb mostShown(const QImage &image, int y, int left, int right)
{
    QHash<QRgb, int> counts;
    for (int x = left; x <= right; ++x)
        ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb most = 0;
    int mostCount = -1;
    for (auto each = counts.cbegin(); each != counts.cend(); ++each) {
        if (each.value() > mostCount || (each.value() == mostCount && each.key() < most)) {
            mostCount = each.value();
            most = each.key();
        }
    }
    return most;
}

Reading readText(const QImage &image, const QRect &area)
{
    Reading reading;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QColor background = QColor::fromRgb(mostShown(image, y, inside.left(), inside.right()));
        if (y == inside.center().y())
            reading.background = background;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const double ratio = contrast(QColor::fromRgb(image.pixel(x, y)), background);
            reading.strongest = std::max(reading.strongest, ratio);
            if (ratio >= legibleContrast)
                ++reading.legiblePixels;
        }
    }
    return reading;
}

QRect within(const QWidget *child, const QWidget *ancestor, int inset)
{
    return QRect(child->mapTo(ancestor, QPoint()), child->size()).adjusted(inset, inset, -inset, -inset);
}

} // namespace

class TrackWindowLegibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_database = std::make_unique<TrackDatabase>(QStringLiteral("legibility"));
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values ('114', '01', 'AB')");
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values ('114', '02', 'CD')");
    }
    void init()
    {
        m_form = std::make_unique<TFormDravik>(nullptr);
        QFETCH(QString, skin);
        // The window draws with the compressed skin, loaded last as it is
        // built; the stored one is loaded again to see it drawn.
        if (skin == QLatin1String("jade"))
            m_form->bsSkinData1->loadSkin(*m_form->bsStoredSkin1);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTRY_COMPARE(grid()->model()->rowCount(), 2);
    }
    void cleanup() { m_form.reset(); }
    void cleanupTestCase() { m_database.reset(); }

    void everyTextStandsOut_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("text");
        for (const char *skin : {"jade", "ember"}) {
            for (const char *text :
                 {"caption", "column title", "cell", "current cell", "open cell editor", "status line", "hint",
                  "system menu item", "system menu item under the mouse", "warning box", "error box", "information box",
                  "question box", "question box's Cancel", "wait notice", "wait notice's Give up"})
                QTest::addRow("%s: %s", skin, text) << QString::fromLatin1(skin) << QString::fromLatin1(text);
        }
    }
    void everyTextStandsOut()
    {
        QFETCH(QString, text);
        QImage image;
        QRect area;
        drawnText(text, image, area);
        QVERIFY2(!image.isNull() && !area.isEmpty(), "nothing drawn");
        const Reading reading = readText(image, area);
        qInfo("%s: %s", qPrintable(QTest::currentDataTag()), qPrintable(reading.describe()));
        QVERIFY2(reading.strongest >= legibleContrast && reading.legiblePixels >= strokePixels,
                 qPrintable(reading.describe()));
    }

private:
    TbsSkinDBGrid *grid() const { return m_form->bsSkinDBGrid1; }

    // Draws the text called `text` and gives the image and the area of it
    // that holds the text and the background right around it.
    void drawnText(const QString &text, QImage &image, QRect &area)
    {
        const MessageLook look{m_form->bsSkinData1, QStringLiteral("button"), QStringLiteral("stdlabel")};
        if (text == QLatin1String("caption")) {
            TbsBusinessSkinForm *frame = m_form->bsBusinessSkinForm1;
            const QRect bar = frame->captionBarRect();
            const QWidget *sysMenu = frame->findChild<QWidget *>(QStringLiteral("sysMenuButton"));
            const QWidget *minimize = frame->findChild<QWidget *>(QStringLiteral("minimizeButton"));
            image = frame->grab().toImage();
            area = QRect(QPoint(sysMenu->geometry().right() + 2, bar.top() + 3),
                         QPoint(minimize->geometry().left() - 2, bar.bottom() - 3));
        } else if (text == QLatin1String("column title")) {
            QHeaderView *titles = grid()->horizontalHeader();
            image = titles->grab().toImage();
            area = QRect(titles->sectionViewportPosition(0), 0, titles->sectionSize(0), titles->height())
                       .adjusted(2, 2, -2, -2);
        } else if (text == QLatin1String("cell") || text == QLatin1String("current cell") ||
                   text == QLatin1String("open cell editor")) {
            // The first row is current; the second is not.
            const bool current = text != QLatin1String("cell");
            if (text == QLatin1String("open cell editor")) {
                QTest::keyClick(m_form->windowHandle(), Qt::Key_F2);
                QVERIFY(grid()->cellEditor());
            }
            QCOMPARE(grid()->currentIndex().row(), 0);
            const QModelIndex cell =
                current ? grid()->currentIndex() : grid()->model()->index(1, grid()->currentIndex().column());
            image = grid()->viewport()->grab().toImage();
            area = grid()->visualRect(cell).adjusted(2, 2, -2, -2);
        } else if (text == QLatin1String("status line")) {
            image = m_form->bsSkinStatusPanel1->grab().toImage();
            area = m_form->bsSkinStatusPanel1->rect().adjusted(3, 3, -3, -3);
        } else if (text == QLatin1String("hint")) {
            QWidget *first = m_form->bsSkinDBNavigator1->findChildren<QAbstractButton *>().value(0);
            QVERIFY(first);
            QTest::mouseMove(m_form->windowHandle(), QPoint(1, 1));
            QTest::mouseMove(m_form->windowHandle(), first->mapTo(m_form.get(), first->rect().center()));
            QTRY_VERIFY(m_form->bsSkinHint1->hintWindow());
            QWidget *hint = m_form->bsSkinHint1->hintWindow();
            image = hint->grab().toImage();
            area = hint->rect().adjusted(3, 3, -3, -3);
        } else if (text.startsWith(QLatin1String("system menu item"))) {
            QMenu *menu = m_form->bsBusinessSkinForm1->systemMenu();
            menu->popup(m_form->mapToGlobal(QPoint(10, 30)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QAction *close = menu->findChild<QAction *>(QStringLiteral("closeItem"));
            if (text.endsWith(QLatin1String("under the mouse")))
                menu->setActiveAction(close);
            image = menu->grab().toImage();
            area = menu->actionGeometry(close).adjusted(2, 2, -2, -2);
            menu->close();
        } else if (text.endsWith(QLatin1String(" box")) || text.endsWith(QLatin1String("Cancel"))) {
            const MessageKind kind = text.startsWith(QLatin1String("warning")) ? MessageKind::Warning
                : text.startsWith(QLatin1String("error"))                      ? MessageKind::Error
                : text.startsWith(QLatin1String("information"))                ? MessageKind::Information
                                                                               : MessageKind::Confirmation;
            SkinMessageDialog box(m_form.get(), QStringLiteral("Delete record?"), kind, MessageButtons::OkCancel, look);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            image = box.grab().toImage();
            const QWidget *shown = text.endsWith(QLatin1String("Cancel"))
                ? box.findChild<QWidget *>(QStringLiteral("Cancel"))
                : box.findChild<QWidget *>(QStringLiteral("messageText"));
            QVERIFY(shown);
            area = within(shown, &box, text.endsWith(QLatin1String("Cancel")) ? 4 : 0);
        } else if (text.startsWith(QLatin1String("wait notice"))) {
            SkinWaitNotice *notice = m_form->serverWaitGate()->notice();
            notice->showText(QStringLiteral("Waiting for the database server…"));
            QVERIFY(QTest::qWaitForWindowExposed(notice));
            image = notice->grab().toImage();
            const QWidget *shown = text.endsWith(QLatin1String("Give up"))
                ? notice->findChild<QWidget *>(QStringLiteral("Give up"))
                : notice->findChild<QWidget *>(QStringLiteral("messageText"));
            QVERIFY(shown);
            area = within(shown, notice, text.endsWith(QLatin1String("Give up")) ? 4 : 0);
            notice->hide();
        }
    }

    std::unique_ptr<TrackDatabase> m_database;
    std::unique_ptr<TFormDravik> m_form;
};

QTEST_MAIN(TrackWindowLegibilityTest)
#include "tst_track_window_legibility.moc"
