// The widest value of each column is drawn whole in its column, under both
// stored skins, with the fonts this machine really has. Given
// --arial-as-dejavu-sans, the program first writes a font configuration of
// its own (the system's, plus "Arial" sent to DejaVu Sans, which is wider) and
// runs under it: the window's text must fit whatever the machine makes of the
// names "Arial" and "MS Sans Serif".

#include "invoice_track/FrmDravik.h"
#include "skin/SkinFont.h"
#include "skin/TbsSkinData.h"
#include "skin/TbsStoredSkin.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "support/TrackDatabase.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace dravik;
using dravik::testing::TrackDatabase;

namespace {

constexpr const char *arialAsDejaVuOption = "--arial-as-dejavu-sans";

// Set by main() when the program runs under its own font configuration.
bool underOwnFontConfiguration = false;

// The horizontal extent of what differs from `background` in `image`: the
// first and last column holding ink; nothing when there is none.
std::optional<std::pair<int, int>> inkColumns(const QImage &image, const QColor &background)
{
    const auto differs = [&](const QColor &pixel) {
        return std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
            std::abs(pixel.blue() - background.blue()) >
            60;
    };
    std::optional<std::pair<int, int>> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (differs(image.pixelColor(x, y))) {
                columns = {columns ? columns->first : x, x};
                break;
            }
        }
    }
    return columns;
}

int inkWidth(const QImage &image, const QColor &background)
{
    const auto columns = inkColumns(image, background);
    return columns ? columns->second - columns->first + 1 : 0;
}

} // namespace

class TrackColumnsFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Else the test could pass by the machine's defaults alone.
        if (underOwnFontConfiguration)
            QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("DejaVu Sans"));

        m_database = std::make_unique<TrackDatabase>(QStringLiteral("columns-fit"));
        // The first row is the current one; the widest values stand below it.
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values ('1999', '01', 'AA')");
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values ('2026', '12', 'WW')");
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values ('8888', '88', 'MM')");
    }
    void cleanupTestCase() { m_database.reset(); }

    void init()
    {
        m_form = std::make_unique<TFormDravik>(nullptr);
        QFETCH(QString, skin);
        // The window is built with the compressed skin loaded last.
        if (skin == QLatin1String("stored"))
            m_form->bsSkinData1->loadSkin(*m_form->bsStoredSkin1);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void widestValuesAreDrawnWhole_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        for (const char *skin : {"stored", "compressed"}) {
            const auto row = [&](const char *what, int column, const char *value) {
                QTest::addRow("%s, %s", skin, what)
                    << QString::fromLatin1(skin) << column << QString::fromLatin1(value);
            };
            row("year of this decade", 0, "2026");
            row("widest year", 0, "8888");
            row("last month", 1, "12");
            row("widest month", 1, "88");
            row("widest track", 2, "WW");
            row("track of wide letters", 2, "MM");
        }
    }
    void widestValuesAreDrawnWhole()
    {
        QFETCH(int, column);
        QFETCH(QString, value);
        TbsSkinDBGrid *grid = m_form->bsSkinDBGrid1;
        const QAbstractItemModel *model = grid->model();
        QModelIndex cell;
        for (int row = 0; row < model->rowCount() && !cell.isValid(); ++row) {
            if (model->index(row, column).data().toString() == value)
                cell = model->index(row, column);
        }
        QVERIFY2(cell.isValid(), "the value is on screen");
        QVERIFY(grid->currentIndex().row() != cell.row());

        // The cell as drawn, without the grid lines along its right and
        // bottom edges, beside the value drawn alone in the grid's font.
        const QRect area = grid->visualRect(cell).adjusted(0, 0, -1, -1);
        const QImage shown = grid->viewport()->grab(area).toImage();
        const QColor face = shown.pixelColor(0, 0);
        QImage whole(area.width() * 3, area.height(), QImage::Format_ARGB32);
        whole.fill(face);
        {
            QPainter painter(&whole);
            painter.setFont(grid->font());
            painter.setPen(grid->palette().color(QPalette::Text));
            painter.drawText(whole.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, value);
        }
        const int wholeWidth = inkWidth(whole, face);
        const int shownWidth = inkWidth(shown, face);
        QVERIFY(wholeWidth > 0);
        // Cut short ("20…") or clipped, it would be narrower.
        QVERIFY2(std::abs(shownWidth - wholeWidth) <= 1,
                 qPrintable(QStringLiteral("\"%1\" in %2: %3 px of ink in a %4 px cell, %5 px drawn whole")
                                .arg(value, QFontInfo(grid->font()).family())
                                .arg(shownWidth)
                                .arg(area.width())
                                .arg(wholeWidth)));
    }

    void windowFacesAreOfTheSameWidths_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixels");
        for (const char *skin : {"stored", "compressed"}) {
            QTest::addRow("%s, skin's Arial", skin) << QString::fromLatin1(skin) << "Arial" << 14;
            QTest::addRow("%s, window's MS Sans Serif", skin) << QString::fromLatin1(skin) << "MS Sans Serif" << 11;
        }
    }
    void windowFacesAreOfTheSameWidths()
    {
        // Liberation Sans has Arial's widths, and is what the window's
        // layout was measured with wherever there is no Arial itself.
        QFETCH(QString, face);
        QFETCH(int, pixels);
        const QFont font = skinFont(face, pixels);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(m_form->bsSkinDBGrid1->font()).family(), QStringLiteral("Liberation Sans"));
    }

private:
    std::unique_ptr<TrackDatabase> m_database;
    std::unique_ptr<TFormDravik> m_form;
};

int main(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc);
    std::erase_if(arguments, [](const char *argument) {
        if (std::strcmp(argument, arialAsDejaVuOption) != 0)
            return false;
        underOwnFontConfiguration = true;
        return true;
    });

    // Read by fontconfig when the application first looks for a font.
    QTemporaryDir configuration;
    if (underOwnFontConfiguration) {
        if (!configuration.isValid())
            qFatal("cannot make a folder for the font configuration");
        const QByteArray system =
            qgetenv("FONTCONFIG_FILE").isEmpty() ? QByteArray("/etc/fonts/fonts.conf") : qgetenv("FONTCONFIG_FILE");
        QFile file(configuration.filePath(QStringLiteral("fonts.conf")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
            "  <include>" +
            system +
            "</include>\n"
            "  <alias binding=\"strong\"><family>Arial</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
            "</fontconfig>\n");
        file.close();
        qputenv("FONTCONFIG_FILE", QFile::encodeName(file.fileName()));
    }

    int count = static_cast<int>(arguments.size());
    QApplication application(count, arguments.data());
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TrackColumnsFitTest test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_track_columns_fit.moc"
