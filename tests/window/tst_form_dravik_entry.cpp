// Keyboard entry in the invoice track window, over an in-memory table: Enter
// moves on like Tab, and the status line names the data state.

#include "data_aware/TDataSource.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "support/MemoryDataSet.h"

#include <QLineEdit>
#include <QTest>

using namespace dravik;
using dravik::testing::MemoryDataSet;

namespace {

// Captions the status line is expected to show, compared as whole strings.
const QString browsing = QStringLiteral("資料檢視模式");
const QString editing = QStringLiteral("資料異動模式");
const QString inserting = QStringLiteral("資料新增模式");

} // namespace

// Each test gets a new form whose DataSource1 is switched to a MemoryDataSet with one row, so the
// rows checked here are the ones the test itself put in. Keys go through the form's native window;
// dataset calls are made directly.
class FormDravikEntryTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_form = std::make_unique<TFormDravik>(nullptr);
        m_tracks = new MemoryDataSet(m_form.get(),
                                     {{QStringLiteral("YY"), 3, QStringLiteral("年度")},
                                      {QStringLiteral("MM"), 2, QStringLiteral("月份")},
                                      {QStringLiteral("INV_WORD"), 2, QStringLiteral("字軌")}});
        m_tracks->addRow({QStringLiteral("114"), QStringLiteral("01"), QStringLiteral("AB")});
        // Attached before it is opened, so the form is already connected when the dataset changes
        // to browsing; the "opened" case relies on the caption that results.
        m_form->DataSource1->setDataSet(m_tracks);
        m_tracks->open();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Keys sent to the window go to the widget with the focus, so the grid needs it before a
        // test types.
        m_form->bsSkinDBGrid1->setFocus();
    }
    void cleanup() { m_form.reset(); }

    void enterMovesOnLikeTabAndTheLastEnterSavesTheRow()
    {
        TbsSkinDBGrid *grid = m_form->bsSkinDBGrid1;
        m_tracks->append();
        QCOMPARE(grid->selectedIndex(), 0);

        type(QStringLiteral("115"));
        QCOMPARE(grid->selectedIndex(), 1);
        type(QStringLiteral("02"));
        QCOMPARE(grid->selectedIndex(), 2);
        // Two Enters have moved the cursor from column 0 to 2, but the appended row is not stored
        // yet: only the row from init counts.
        QCOMPARE(m_tracks->rowCount(), 1);
        type(QStringLiteral("CD"));

        // The third Enter left the last column: the row is saved and a fresh
        // one appended, with the cursor in its first column.
        QCOMPARE(m_tracks->rowCount(), 2);
        QCOMPARE(m_tracks->row(1), (QStringList{QStringLiteral("115"), QStringLiteral("02"), QStringLiteral("CD")}));
        QCOMPARE(m_tracks->state(), DataState::Insert);
        QCOMPARE(m_tracks->recNo(), 2);
        QCOMPARE(grid->selectedIndex(), 0);
        QCOMPARE(m_form->bsSkinStatusPanel1->caption(), inserting);
    }

    // Enter alone must neither start an edit nor save: the column goes from 0 to 1 while the
    // dataset keeps browsing and the row keeps its values.
    void enterOnAnUntouchedRowOnlyMovesToTheNextColumn()
    {
        TbsSkinDBGrid *grid = m_form->bsSkinDBGrid1;
        QTest::keyClick(m_form->windowHandle(), Qt::Key_Return);
        QCOMPARE(grid->selectedIndex(), 1);
        QCOMPARE(m_tracks->state(), DataState::Browse);
        QCOMPARE(m_tracks->row(0), (QStringList{QStringLiteral("114"), QStringLiteral("01"), QStringLiteral("AB")}));
    }

    void statusLineNamesTheDataState_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("status");
        // e: edit, i: insert, a: append, p: post, c: cancel, t: type into the
        // current record, x: close the dataset
        QTest::newRow("opened") << "" << browsing;
        QTest::newRow("editing") << "e" << editing;
        // No "e" comes first: setting a field's text is expected to take a browsing dataset into
        // editing by itself.
        QTest::newRow("typing") << "t" << editing;
        QTest::newRow("inserting") << "i" << inserting;
        QTest::newRow("appending") << "a" << inserting;
        // Runs edit, sets MM to "03" and posts, which brings the dataset back to browsing.
        QTest::newRow("edit posted") << "etp" << browsing;
        QTest::newRow("insert cancelled") << "ic" << browsing;
        // Closing is expected to leave the caption alone, so the text set by "e" remains.
        QTest::newRow("closed keeps the last text") << "ex" << editing;
    }
    void statusLineNamesTheDataState()
    {
        QFETCH(QString, steps);
        QFETCH(QString, status);
        // Steps run from left to right. With an empty string the loop does nothing, and the
        // caption checked is the one init left behind.
        for (const QChar step : steps) {
            switch (step.unicode()) {
            case 'e':
                m_tracks->edit();
                break;
            case 'i':
                m_tracks->insert();
                break;
            case 'a':
                m_tracks->append();
                break;
            case 'p':
                m_tracks->post();
                break;
            case 'c':
                m_tracks->cancel();
                break;
            case 't':
                // "03" differs from the "01" that init stored, so the field's text really changes.
                m_tracks->setFieldText(m_tracks->findField(QStringLiteral("MM")), QStringLiteral("03"));
                break;
            case 'x':
                m_tracks->close();
                break;
            }
        }
        QCOMPARE(m_form->bsSkinStatusPanel1->caption(), status);
    }

private:
    // Types `text` and Enter into the window, as the user does.
    void type(const QString &text)
    {
        // One key click per character, so `text` must be Latin-1. The closing Return is what moves
        // the grid on, or saves the row when sent from the last column.
        for (const QChar each : text)
            QTest::keyClick(m_form->windowHandle(), each.toLatin1());
        QTest::keyClick(m_form->windowHandle(), Qt::Key_Return);
    }

    std::unique_ptr<TFormDravik> m_form;
    // Set anew by init for each test along with the form; cleanup resets the form alone.
    MemoryDataSet *m_tracks = nullptr;
};

QTEST_MAIN(FormDravikEntryTest)
#include "tst_form_dravik_entry.moc"
