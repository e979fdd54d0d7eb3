// The invoice track window as built: its parts, layout and texts, and the
// layout following the frame as it is maximised or resized.

#include "data_aware/TDataSource.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace dravik;

class FormDravikTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_form = std::make_unique<TFormDravik>(nullptr);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    // The window's controls, where the user sees them. The parts without a
    // place of their own (connection, queries, cache, skins, boxes, hints)
    // show in the rows, the status line, the look and the boxes, where they
    // are tested.
    void partsStandWhereTheUserSeesThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // in the parent

        QTest::newRow("top panel") << "bsSkinPanel1" << QRect(0, 0, 326, 40);
        QTest::newRow("navigator") << "bsSkinDBNavigator1" << QRect(12, 8, 300, 25);
        QTest::newRow("left panel") << "bsSkinPanel3" << QRect(0, 40, 11, 256);
        QTest::newRow("right panel") << "bsSkinPanel4" << QRect(315, 40, 11, 256);
        QTest::newRow("status line") << "bsSkinStatusPanel1" << QRect(0, 307, 326, 21);
        QTest::newRow("bottom panel") << "bsSkinPanel2" << QRect(0, 296, 326, 11);
        QTest::newRow("grid") << "bsSkinDBGrid1" << QRect(11, 40, 304, 256);
    }

    void partsStandWhereTheUserSeesThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        const QList<QWidget *> found = m_form->findChildren<QWidget *>(name);
        QCOMPARE(found.size(), 1);
        QVERIFY(found.first()->isVisible());
        QCOMPARE(found.first()->geometry(), geometry);
    }

    void partsFollowTheFrame_data()
    {
        QTest::addColumn<QPoint>("from"); // in the window, where a drag starts; null: maximise
        QTest::addColumn<QPoint>("distance");
        QTest::addColumn<QSize>("client"); // null: the screen's available area, less the frame
        // The Ember frame: border 4 px all round, caption bar 22 px.
        const QPoint bottomRight(326 + 8 - 1, 328 + 30 - 1);
        QTest::newRow("maximised") << QPoint() << QPoint() << QSize();
        QTest::newRow("bottom-right corner dragged out") << bottomRight << QPoint(100, 60) << QSize(426, 388);
        QTest::newRow("bottom-right corner dragged in") << bottomRight << QPoint(-120, -90) << QSize(206, 238);
        QTest::newRow("left edge dragged out") << QPoint(1, 150) << QPoint(-50, 10) << QSize(376, 328);
        QTest::newRow("top edge dragged in") << QPoint(150, 1) << QPoint(10, 70) << QSize(326, 258);
    }

    void partsFollowTheFrame()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, distance);
        QFETCH(QSize, client);
        m_form->move(200, 150);
        if (from.isNull()) {
            m_form->bsBusinessSkinForm1->maximize();
            client = m_form->screen()->availableGeometry().size() - QSize(8, 30);
        } else {
            QWindow *window = m_form->windowHandle();
            const QPoint to = window->mapToGlobal(from) + distance;
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            QTest::mouseMove(window, window->mapFromGlobal(to));
            QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(to));
        }
        QTRY_COMPARE(m_form->bsBusinessSkinForm1->clientArea()->size(), client);

        // Docked as at the design size: the top panel, the status line and
        // the panel above it span the width, the side panels and the grid
        // the height between them; the navigator keeps its place.
        const int w = client.width();
        const int h = client.height();
        const QHash<QString, QRect> places{
            {QStringLiteral("bsSkinPanel1"), {0, 0, w, 40}},
            {QStringLiteral("bsSkinDBNavigator1"), {12, 8, 300, 25}},
            {QStringLiteral("bsSkinPanel3"), {0, 40, 11, h - 72}},
            {QStringLiteral("bsSkinPanel4"), {w - 11, 40, 11, h - 72}},
            {QStringLiteral("bsSkinStatusPanel1"), {0, h - 21, w, 21}},
            {QStringLiteral("bsSkinPanel2"), {0, h - 32, w, 11}},
            {QStringLiteral("bsSkinDBGrid1"), {11, 40, w - 22, h - 72}},
        };
        for (auto place = places.cbegin(); place != places.cend(); ++place) {
            const auto *part = m_form->findChild<QWidget *>(place.key());
            QVERIFY(part);
            QVERIFY2(part->isVisible(), qPrintable(place.key()));
            QCOMPARE(part->geometry(), place.value());
        }
    }

    void windowHasItsCaptionFrameAndClientArea()
    {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("發票字軌"));
        QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(m_form->bsBusinessSkinForm1->clientArea()->size(), QSize(326, 328));
        // The table is read while the window is built: it opens browsing.
        QCOMPARE(m_form->DataSource1->state(), DataState::Browse);
        QCOMPARE(m_form->bsSkinStatusPanel1->caption(), QStringLiteral("資料檢視模式"));
    }

    void gridHasTheTrackColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::newRow("year") << 0 << QStringLiteral("年度") << 39;
        QTest::newRow("month") << 1 << QStringLiteral("月份") << 43;
        QTest::newRow("track") << 2 << QStringLiteral("字軌") << 51;
    }

    void gridHasTheTrackColumns()
    {
        QFETCH(int, column);
        QFETCH(QString, title);
        QFETCH(int, width);
        TbsSkinDBGrid *grid = m_form->bsSkinDBGrid1;
        QCOMPARE(grid->model()->columnCount(), 3);
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), title);
        QCOMPARE(grid->horizontalHeader()->sectionSize(column), width);
    }

    void navigatorButtonsCarryTheirHintsAndFollowAnEmptyTable_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
        // The test database's table is empty: nothing to move to or delete.
        const auto row = [](NavigatorButton button, const char *hint, bool enabled) {
            QTest::newRow(hint) << int(button) << QString::fromLatin1(hint) << enabled;
        };
        row(NavigatorButton::First, "FirstRecord", false);
        row(NavigatorButton::Prior, "PriorRecord", false);
        row(NavigatorButton::Next, "NextRecord", false);
        row(NavigatorButton::Last, "LastRecord", false);
        row(NavigatorButton::Insert, "InsertRecord", true);
        row(NavigatorButton::Delete, "DeleteRecord", false);
        row(NavigatorButton::Edit, "EditRecord", true);
        row(NavigatorButton::Post, "PostEdit", false);
        row(NavigatorButton::Cancel, "CancelEdit", false);
        row(NavigatorButton::Refresh, "RefreshRecord", true);
    }

    void navigatorButtonsCarryTheirHintsAndFollowAnEmptyTable()
    {
        QFETCH(int, button);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        QAbstractButton *shown = m_form->bsSkinDBNavigator1->button(NavigatorButton(button));
        QVERIFY(shown);
        QCOMPARE(shown->toolTip(), hint);
        QCOMPARE(shown->isEnabled(), enabled);
    }

private:
    std::unique_ptr<TFormDravik> m_form;
};

QTEST_MAIN(FormDravikTest)
#include "tst_form_dravik.moc"
