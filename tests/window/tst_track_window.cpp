// The invoice track window over a database of its own: what the user sees of
// INV_WORD, and that every save and every delete is in the table at once,
// never overwriting a row someone else changed, and the busy pointer while
// the window waits on the server.

#include "data/TClientDataSet.h"
#include "data/TSQLConnection.h"
#include "data_aware/TField.h"
#include "errors/Errors.h"
#include "firebird_client/Attachment.h"
#include "firebird_client/Statement.h"
#include "firebird_client/Transaction.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "skinned_db_controls/DataControlFixture.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"
#include "support/StatementRuns.h"
#include "support/TrackDatabase.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace dravik;
using dravik::testing::ModalWatch;
using dravik::testing::rowsOf;
using dravik::testing::TrackDatabase;

namespace {

using Rows = QList<QByteArrayList>;

const QByteArray insertRow =
    "insert into INV_WORD (YY, MM, INV_WORD, USE_KEY, INV_USE, INV_NOE) values (?, ?, ?, ?, ?, ?)";
const QByteArrayList columnNames{"YY", "MM", "INV_WORD", "USE_KEY", "INV_USE", "INV_NOE"};
// A row another program wrote, and other values for each of its columns.
const QByteArrayList readValues{"114", "01", "AB", "01", "USE", "0000000100"};
const QByteArrayList otherValues{"115", "02", "ZZ", "02", "OTHER", "0000000200"};
// The error box of a send that found the row changed.
const QString notFoundShown = QStringLiteral("Record not found or changed by another user.");

} // namespace

class TrackWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QFETCH(QString, columnType);
        m_database = dravik::testing::trackDatabaseOrFail(QStringLiteral("track-window"), columnType.toLatin1());
        if (!m_database)
            return;
        m_padded = columnType == QLatin1String("CHAR");
    }
    void cleanup()
    {
        m_form.reset();
        m_database.reset();
    }

    void emptyTableOpensEmptyBrowsing_data() { columnTypes(); }
    void emptyTableOpensEmptyBrowsing()
    {
        openWindow();
        QCOMPARE(cache()->recordCount(), 0);
        QCOMPARE(cache()->state(), DataState::Browse);
        QCOMPARE(m_form->bsSkinStatusPanel1->caption(), QStringLiteral("資料檢視模式"));
    }

    void statusLineFollowsTheCache_data() { columnTypes(); }
    void statusLineFollowsTheCache()
    {
        seed({"114", "01", "AB"});
        openWindow();
        const auto status = [this] { return m_form->bsSkinStatusPanel1->caption(); };
        type("MM", "02");
        QCOMPARE(status(), QStringLiteral("資料異動模式"));
        cache()->post();
        QCOMPARE(status(), QStringLiteral("資料檢視模式"));
        cache()->append();
        QCOMPARE(status(), QStringLiteral("資料新增模式"));
        cache()->cancel();
        QCOMPARE(status(), QStringLiteral("資料檢視模式"));
    }

    void rowsShowInYearMonthAndUseKeyOrder_data() { columnTypes(); }
    void rowsShowInYearMonthAndUseKeyOrder()
    {
        seed({"115", "01", "AB", "02"});
        seed({"114", "12", "CD", "01"});
        seed({"115", "01", "EF", "01"});
        openWindow();
        QCOMPARE(shownRows(), (QList<QStringList>{{"114", "12", "CD"}, {"115", "01", "EF"}, {"115", "01", "AB"}}));
    }

    void savesAndDeletesAreInTheTableAtOnce_data() { columnTypes(); }
    void savesAndDeletesAreInTheTableAtOnce()
    {
        seed({"114", "01", "AB", "01", "USE", "NOE"});
        openWindow();

        typeNewRow("114", "02", "CD");
        cache()->post();
        QCOMPARE(m_database->rows(), (Rows{stored("114", "01", "AB", "01", "USE", "NOE"), stored("114", "02", "CD")}));

        cache()->first();
        type("INV_WORD", "XY");
        cache()->post();
        // Only the changed column is written: the carried ones stay.
        QCOMPARE(m_database->rows(), (Rows{stored("114", "01", "XY", "01", "USE", "NOE"), stored("114", "02", "CD")}));

        cache()->last();
        cache()->deleteRecord();
        QCOMPARE(m_database->rows(), (Rows{stored("114", "01", "XY", "01", "USE", "NOE")}));
        QCOMPARE(cache()->changeCount(), 0);
    }

    // A row the window adds names only the columns given a value, so the
    // table's defaults fill in the rest, for a carried column and for a
    // shown one left empty. The window shows what the table stored, and the
    // row's next edit and its delete find it.
    void aNewRowTakesTheTablesDefaults_data()
    {
        QTest::addColumn<QString>("columnType");
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QByteArray>("defaultValue");
        QTest::addColumn<QByteArray>("month"); // typed; empty: left empty
        for (const char *type : {"CHAR", "VARCHAR"}) {
            QTest::addRow("%s, a carried column", type)
                << QString::fromLatin1(type) << QByteArray("USE_KEY") << QByteArray("01") << QByteArray("02");
            QTest::addRow("%s, a shown column left empty", type)
                << QString::fromLatin1(type) << QByteArray("MM") << QByteArray("06") << QByteArray();
        }
    }
    void aNewRowTakesTheTablesDefaults()
    {
        QFETCH(QByteArray, column);
        QFETCH(QByteArray, defaultValue);
        QFETCH(QByteArray, month);
        m_database->run("alter table INV_WORD alter " + column + " set default '" + defaultValue + "'");
        openWindow();
        const QByteArray shownMonth = month.isEmpty() ? defaultValue : month;
        const QByteArray useKey = column == "USE_KEY" ? defaultValue.constData() : "(null)";

        typeNewRow("114", month.constData(), "AB");
        QCOMPARE(postThroughTheNavigator(), QString());
        QCOMPARE(m_database->rows(), (Rows{stored("114", shownMonth, "AB", useKey)}));
        QCOMPARE(cache()->displayText(cache()->recNo(), field(column.constData())).trimmed(),
                 QString::fromLatin1(defaultValue));

        type("INV_WORD", "CD");
        QCOMPARE(postThroughTheNavigator(), QString());
        QCOMPARE(m_database->rows(), (Rows{stored("114", shownMonth, "CD", useKey)}));
        cache()->deleteRecord();
        QCOMPARE(m_database->rows(), Rows());
        QCOMPARE(cache()->changeCount(), 0);
    }

    void closingTheWindowDiscardsTheRowBeingTyped_data() { columnTypes(); }
    void closingTheWindowDiscardsTheRowBeingTyped()
    {
        seed({"114", "01", "AB"});
        openWindow();
        type("INV_WORD", "XY");
        m_form->close();
        m_form.reset();
        openWindow();
        cache()->append();
        type("YY", "115");
        m_form->close();
        m_form.reset();
        QCOMPARE(m_database->rows(), (Rows{stored("114", "01", "AB")}));
    }

    void savedRowsShowInOrderWhenTheWindowOpensAgain_data() { columnTypes(); }
    void savedRowsShowInOrderWhenTheWindowOpensAgain()
    {
        seed({"115", "03", "AB"});
        openWindow();
        typeNewRow("114", "07", "QQ");
        cache()->post();
        // Inserted rows stay where they were typed while the window is open.
        QCOMPARE(shownRows(), (QList<QStringList>{{"115", "03", "AB"}, {"114", "07", "QQ"}}));

        openWindow();
        QCOMPARE(shownRows(), (QList<QStringList>{{"114", "07", "QQ"}, {"115", "03", "AB"}}));
    }

    void refreshAfterASaveReordersTheRows_data() { columnTypes(); }
    void refreshAfterASaveReordersTheRows()
    {
        seed({"115", "03", "AB"});
        openWindow();
        typeNewRow("114", "07", "QQ");
        cache()->post();
        m_form->bsSkinDBNavigator1->button(NavigatorButton::Refresh)->click();
        QCOMPARE(shownRows(), (QList<QStringList>{{"114", "07", "QQ"}, {"115", "03", "AB"}}));
    }

    void valuesAreDataByteForByte_data() { columnTypes(); }
    void valuesAreDataByteForByte()
    {
        // Another program wrote Big5 text into a carried column.
        seed({"114", "01", "AB", "01", "\xB5\x6F\xB2\xBC", "0000000001"});
        openWindow();
        type("YY", "113");
        cache()->post();
        typeNewRow("114", "0'", "';");
        cache()->post();
        QCOMPARE(m_database->rows(),
                 (Rows{stored("113", "01", "AB", "01", "\xB5\x6F\xB2\xBC", "0000000001"), stored("114", "0'", "';")}));
        QCOMPARE(cache()->displayText(0, field("INV_USE")).trimmed(), QStringLiteral("發票"));
    }

    void rowsAreMatchedByEveryValueAsRead_data()
    {
        QTest::addColumn<QString>("columnType");
        QTest::addColumn<QByteArray>("meanwhile"); // what another program does after the window read the table
        QTest::addColumn<bool>("duplicate");       // the row stands in the table twice
        QTest::addColumn<QString>("message");      // empty: the save succeeds
        for (const char *type : {"CHAR", "VARCHAR"}) {
            const auto row = [type](const char *what, const QByteArray &meanwhile, bool duplicate,
                                    const char *message) {
                QTest::addRow("%s, %s", type, what) << type << meanwhile << duplicate << message;
            };
            row("untouched", "", false, "");
            row("changed by another program", "update INV_WORD set INV_WORD = 'ZZ'", false,
                "Record not found or changed by another user.");
            row("a null given a value by another program", "update INV_WORD set INV_NOE = 'X'", false,
                "Record not found or changed by another user.");
            row("deleted by another program", "delete from INV_WORD", false,
                "Record not found or changed by another user.");
            row("standing twice", "", true, "Update affected more than 1 record.");
        }
    }
    void rowsAreMatchedByEveryValueAsRead()
    {
        QFETCH(QByteArray, meanwhile);
        QFETCH(bool, duplicate);
        QFETCH(QString, message);
        // INV_NOE is null, INV_USE shorter than its column.
        seed({"114", "01", "AB", "01", "US", std::nullopt});
        if (duplicate) {
            m_database->allowTwinRows();
            seed({"114", "01", "AB", "01", "US", std::nullopt});
        }
        openWindow();
        if (!meanwhile.isEmpty())
            m_database->run(meanwhile);
        const Rows before = m_database->rows();

        type("MM", "02");
        const QString shown = postThroughTheNavigator();

        QCOMPARE(shown, message);
        if (message.isEmpty()) {
            QCOMPARE(m_database->rows(), (Rows{stored("114", "02", "AB", "01", "US")}));
            return;
        }
        // Nothing was written, and the row is back in editing as typed.
        QCOMPARE(m_database->rows(), before);
        QCOMPARE(cache()->state(), DataState::Edit);
        QCOMPARE(cache()->displayText(cache()->recNo(), field("MM")), QStringLiteral("02"));
        QCOMPARE(cache()->changeCount(), 0);
        QCOMPARE(m_form->bsSkinStatusPanel1->caption(), QStringLiteral("資料異動模式"));

        // The failure blocks nothing: the user gives up the edit and saves a
        // new row.
        cache()->cancel();
        typeNewRow("116", "05", "NN");
        QCOMPARE(postThroughTheNavigator(), QString());
        QVERIFY(m_database->rows().contains(stored("116", "05", "NN")));
    }

    // Whichever column another program changed after the window read the
    // row, from a value to another, from null to a value or from a value to
    // null, the window's edit or delete of the row no longer finds it: the
    // user is told, the row is back for correction and the table keeps what
    // the other program wrote.
    void aRowAnotherProgramChangedIsNeitherSavedNorDeleted_data()
    {
        QTest::addColumn<QString>("columnType");
        QTest::addColumn<int>("column");        // in the table's order
        QTest::addColumn<QByteArray>("before"); // as the window reads it; "(null)" for a null
        QTest::addColumn<QByteArray>("after");  // as the other program leaves it
        QTest::addColumn<bool>("deleting");     // else the track is changed to CD

        const QByteArray null = "(null)";
        for (int column = 0; column < columnNames.size(); ++column) {
            const QByteArray name = columnNames[column];
            const QByteArray value = readValues[column];
            const QByteArray other = otherValues[column];
            for (const bool deleting : {false, true}) {
                const auto row = [&](const char *change, const QByteArray &before, const QByteArray &after) {
                    QTest::addRow("%s %s, then %s", name.constData(), change, deleting ? "deleted" : "edited")
                        << QStringLiteral("CHAR") << column << before << after << deleting;
                };
                row("changed to another value", value, other);
                row("given a value", null, other);
                row("made null", value, null);
            }
        }
    }
    void aRowAnotherProgramChangedIsNeitherSavedNorDeleted()
    {
        QFETCH(int, column);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, deleting);
        const auto valueOf = [](const QByteArray &text) { return text == "(null)" ? FieldValue() : FieldValue(text); };

        QList<std::optional<QByteArray>> read(readValues.cbegin(), readValues.cend());
        read[column] = valueOf(before);
        seed(read);
        openWindow();
        m_database->run("update INV_WORD set " + columnNames[column] + " = ?", {valueOf(after)});
        const Rows changed = m_database->rows();
        const QStringList shownBefore = shownRows().first();

        const ModalWatch boxes;
        if (deleting) {
            m_form->bsSkinDBNavigator1->button(NavigatorButton::Delete)->click();
            QCOMPARE(boxes.texts, (QStringList{QStringLiteral("Delete record?"), notFoundShown}));
            QCOMPARE(cache()->state(), DataState::Browse);
            QCOMPARE(cache()->recordCount(), 1);
            QCOMPARE(shownRows().first(), shownBefore);
        } else {
            type("INV_WORD", "CD");
            m_form->bsSkinDBNavigator1->button(NavigatorButton::Post)->click();
            QCOMPARE(boxes.texts, QStringList{notFoundShown});
            QCOMPARE(cache()->state(), DataState::Edit);
            QCOMPARE(cache()->displayText(cache()->recNo(), field("INV_WORD")), QStringLiteral("CD"));
        }
        QCOMPARE(cache()->changeCount(), 0);
        QCOMPARE(m_database->rows(), changed);
    }

    void leavingAChangedRowSavesItAndAFailedSaveStaysOnIt_data() { columnTypes(); }
    void leavingAChangedRowSavesItAndAFailedSaveStaysOnIt()
    {
        seed({"114", "01", "AB"});
        seed({"114", "02", "CD"});
        seed({"114", "03", "EF"});
        openWindow();
        QAbstractButton *next = m_form->bsSkinDBNavigator1->button(NavigatorButton::Next);

        type("INV_WORD", "XY");
        QCOMPARE(pressWatchingForErrors(next), QString());
        QCOMPARE(cache()->recNo(), 1);
        QCOMPARE(m_database->rows().first(), stored("114", "01", "XY"));

        m_database->run("delete from INV_WORD where MM = '02'");
        type("INV_WORD", "ZZ");
        QCOMPARE(pressWatchingForErrors(next), QStringLiteral("Record not found or changed by another user."));
        QCOMPARE(cache()->recNo(), 1);
        QCOMPARE(cache()->state(), DataState::Edit);
        QCOMPARE(cache()->displayText(1, field("INV_WORD")), QStringLiteral("ZZ"));
    }

    void twoWindowsOnOneTableNeverOverwriteEachOther_data() { columnTypes(); }
    void twoWindowsOnOneTableNeverOverwriteEachOther()
    {
        seed({"114", "01", "AB"});
        openWindow();
        TFormDravik other(nullptr);
        other.show();

        type("INV_WORD", "CD");
        cache()->post();
        other.CDS_Dravik->setFieldText(other.CDS_Dravik->findField(QStringLiteral("INV_WORD")), QStringLiteral("EF"));
        QString refused;
        try {
            other.CDS_Dravik->post();
        } catch (const DravikError &error) {
            refused = error.message();
        }
        QCOMPARE(refused, QStringLiteral("Record not found or changed by another user"));
        QCOMPARE(m_database->rows(), (Rows{stored("114", "01", "CD")}));

        // After a refresh the other window edits what is in the table now.
        other.CDS_Dravik->cancel();
        other.CDS_Dravik->refresh();
        other.CDS_Dravik->setFieldText(other.CDS_Dravik->findField(QStringLiteral("INV_WORD")), QStringLiteral("EF"));
        other.CDS_Dravik->post();
        QCOMPARE(m_database->rows(), (Rows{stored("114", "01", "EF")}));
    }

    // Another program stores a track while the window saves the same one,
    // as a new row or by editing a stored one: the window's check cannot see
    // the row not yet committed. The other program commits once the
    // window's statement waits for it (or once the save is over, should the
    // statement not wait). Any unique index or key of the table on exactly
    // the year, month and track (the shipped index, the customer's own, a
    // primary key, a unique constraint) refuses the window's row, and the
    // clerk hears what the check would have said, with the row kept for
    // correction; a unique index on other columns refuses it with the
    // server's message; a table without one takes the track twice.
    void aTrackStoredElsewhereAtTheSameMoment_data()
    {
        QTest::addColumn<QString>("columnType");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rowsStored");

        const QString warning = QStringLiteral("Warning");
        const QString duplicate = QStringLiteral("資料重複輸入");
        const QString errorBox = QGuiApplication::applicationDisplayName();
        const QString serverText = QStringLiteral("attempt to store duplicate value");
        for (const char *type : {"CHAR", "VARCHAR"}) {
            for (const char *save : {"insert", "edit"}) {
                const auto row = [&](const char *table) -> QTestData & {
                    return QTest::addRow("%s, %s, %s", type, save, table)
                        << QString::fromLatin1(type) << QString::fromLatin1(save) << QString::fromLatin1(table);
                };
                row("shipped") << warning << duplicate << 1;
                row("unique index of its own") << warning << duplicate << 1;
                row("primary key") << warning << duplicate << 1;
                row("unique constraint") << warning << duplicate << 1;
                row("unique index on other columns") << errorBox << serverText << 1;
                row("no unique index") << QString() << QString() << 2;
            }
        }
    }
    void aTrackStoredElsewhereAtTheSameMoment()
    {
        QFETCH(QString, save);
        QFETCH(QString, table);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(int, rowsStored);
        if (table != QLatin1String("shipped"))
            m_database->allowTwinRows();
        // The customer's own key, its columns in an order of its own.
        if (table == QLatin1String("unique index of its own"))
            m_database->run("create unique index TRACK_ONCE on INV_WORD (INV_WORD, YY, MM)");
        if (table == QLatin1String("primary key")) {
            m_database->run("alter table INV_WORD alter YY set not null, alter MM set not null,"
                            " alter INV_WORD set not null");
            m_database->run("alter table INV_WORD add constraint PK_TRACK primary key (MM, YY, INV_WORD)");
        }
        if (table == QLatin1String("unique constraint"))
            m_database->run("alter table INV_WORD add constraint TRACK_UNIQUE unique (YY, INV_WORD, MM)");
        if (table == QLatin1String("unique index on other columns"))
            m_database->run("create unique index YEAR_TRACK on INV_WORD (YY, INV_WORD)");
        const bool editing = save == QLatin1String("edit");
        if (editing)
            seed({"114", "01", "CD"});
        openWindow();
        const std::unique_ptr<Attachment> other = m_database->attach();
        Transaction storing(*other, {});
        Statement(*other, storing, insertRow)
            .execute(storing, {"114", "01", "AB", std::nullopt, std::nullopt, std::nullopt});

        std::atomic<bool> saveOver{false};
        QString otherFailed;
        std::thread otherProgram([&] {
            try {
                const std::unique_ptr<Attachment> watch = m_database->attach();
                while (!saveOver && !aWindowStatementWaits(*watch))
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                storing.commit();
            } catch (const DravikError &error) {
                otherFailed = error.message();
            }
        });
        if (editing) {
            type("INV_WORD", "ab");
        } else {
            typeNewRow("114", "01", "ab");
        }
        const ModalWatch boxes;
        m_form->bsSkinDBNavigator1->button(NavigatorButton::Post)->click();
        saveOver = true;
        otherProgram.join();

        QCOMPARE(otherFailed, QString());
        QCOMPARE(m_database->rows("select count(*) from INV_WORD where INV_WORD = 'AB'"),
                 (Rows{{QByteArray::number(rowsStored)}}));
        if (caption.isEmpty()) {
            QCOMPARE(boxes.captions, QStringList());
            QCOMPARE(cache()->state(), DataState::Browse);
            return;
        }
        QCOMPARE(boxes.captions, QStringList{caption});
        QVERIFY2(boxes.texts.value(0).startsWith(shown), qPrintable(boxes.texts.value(0)));
        // The row stays as typed, the track upper-cased, for correcting.
        QCOMPARE(cache()->state(), editing ? DataState::Edit : DataState::Insert);
        QCOMPARE(shownRows().value(cache()->recNo()), (QStringList{"114", "01", "AB"}));
        QCOMPARE(cache()->changeCount(), 0);
        type("INV_WORD", "EF");
        QCOMPARE(postThroughTheNavigator(), QString());
        QCOMPARE(m_database->rows("select count(*) from INV_WORD where INV_WORD = 'EF'"), (Rows{{"1"}}));
    }

    void aFailedInsertIsBackInInsertingAsTyped_data() { columnTypes(); }
    void aFailedInsertIsBackInInsertingAsTyped()
    {
        openWindow();
        cache()->append();
        type("YY", "114");
        type("MM", "123"); // longer than the column: the server refuses it
        type("INV_WORD", "AB");
        const QString shown = postThroughTheNavigator();

        QVERIFY2(shown.contains(QLatin1String("string right truncation")), qPrintable(shown));
        QCOMPARE(m_database->rows(), Rows());
        QCOMPARE(cache()->state(), DataState::Insert);
        QCOMPARE(cache()->displayText(cache()->recNo(), field("MM")), QStringLiteral("123"));
        QCOMPARE(cache()->changeCount(), 0);

        type("MM", "12");
        QCOMPARE(postThroughTheNavigator(), QString());
        QCOMPARE(m_database->rows(), (Rows{stored("114", "12", "AB")}));
    }

    void aFailedDeleteLeavesTheRowInPlace_data() { columnTypes(); }
    void aFailedDeleteLeavesTheRowInPlace()
    {
        seed({"114", "01", "AB"});
        seed({"114", "02", "CD"});
        openWindow();
        m_database->run("update INV_WORD set INV_WORD = 'ZZ' where MM = '01'");
        QString shown;
        try {
            cache()->deleteRecord();
        } catch (const DravikError &error) {
            shown = error.message();
        }
        QCOMPARE(shown, QStringLiteral("Record not found or changed by another user"));
        QCOMPARE(cache()->recordCount(), 2);
        QCOMPARE(shownRows().first(), (QStringList{"114", "01", "AB"}));
        QCOMPARE(cache()->changeCount(), 0);
        QCOMPARE(m_database->rows().size(), 2);
    }

    // While the window waits on the server the pointer is the busy one: for
    // a read, for the duplicate check and the send of a save, for the send
    // of a delete. Once the wait ends it is the ordinary one again, also when
    // the wait failed and before the error box shows.
    void theBusyPointerShowsWhileTheWindowWaits_data()
    {
        QTest::addColumn<QString>("columnType");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("waits");
        QTest::addColumn<QString>("message");

        QTest::newRow("refresh") << "CHAR"
                                 << "refresh" << 1 << "";
        QTest::newRow("a new row saved") << "CHAR"
                                         << "save" << 2 << "";
        QTest::newRow("a save refused by the server")
            << "CHAR"
            << "save of a row deleted meanwhile" << 2 << "Record not found or changed by another user.";
        QTest::newRow("a delete") << "CHAR"
                                  << "delete" << 1 << "";
    }

    void theBusyPointerShowsWhileTheWindowWaits()
    {
        QFETCH(QString, action);
        QFETCH(int, waits);
        QFETCH(QString, message);
        seed({"114", "01", "AB"});
        openWindow();
        // Connected after the window's own: it sees what the window made of
        // each wait as it began.
        QList<int> pointers;
        connect(m_form->SQLConnection1, &ServerWaitSource::waitStarted, this,
                [&pointers] { pointers << pointerShape(); });

        QString shown;
        if (action == QLatin1String("refresh")) {
            shown = pressWatchingForErrors(m_form->bsSkinDBNavigator1->button(NavigatorButton::Refresh));
        } else if (action == QLatin1String("delete")) {
            cache()->deleteRecord();
        } else {
            if (action == QLatin1String("save"))
                typeNewRow("114", "02", "CD");
            else {
                m_database->run("delete from INV_WORD");
                type("MM", "02");
            }
            shown = postThroughTheNavigator();
        }

        QCOMPARE(shown, message);
        QCOMPARE(pointers, QList<int>(waits, Qt::WaitCursor));
        if (!message.isEmpty())
            QCOMPARE(m_pointerAtBox, -1);
        QCOMPARE(pointerShape(), -1);
    }

private:
    // The shape of the pointer the application puts over every window; -1
    // for none.
    static int pointerShape()
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor ? static_cast<int>(cursor->shape()) : -1;
    }

    static void columnTypes()
    {
        QTest::addColumn<QString>("columnType");
        QTest::newRow("CHAR columns") << QStringLiteral("CHAR");
        QTest::newRow("VARCHAR columns") << QStringLiteral("VARCHAR");
    }

    // A row of INV_WORD as the table gives it back: CHAR columns padded.
    QByteArrayList stored(const char *yy, const char *mm, const char *track, const char *useKey = "(null)",
                          const char *use = "(null)", const char *noe = "(null)") const
    {
        const auto asRead = [this](const char *value, int size) {
            const QByteArray text(value);
            return text == "(null)" || !m_padded ? text : text.leftJustified(size, ' ');
        };
        return {asRead(yy, 4), asRead(mm, 2), asRead(track, 2), asRead(useKey, 2), asRead(use, 10), asRead(noe, 10)};
    }

    void seed(QList<std::optional<QByteArray>> values)
    {
        while (values.size() < 6)
            values << std::nullopt;
        m_database->run(insertRow, values);
    }

    void openWindow()
    {
        m_form.reset();
        m_form = std::make_unique<TFormDravik>(nullptr);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // Some connection's insert or update is running, e.g. waiting for a
    // lock.
    static bool aWindowStatementWaits(Attachment &watch)
    {
        Transaction look(watch, {});
        return !rowsOf(watch, look,
                       "select 1 from MON$STATEMENTS where MON$STATE = 1"
                       " and (MON$SQL_TEXT starting with 'insert' or MON$SQL_TEXT starting with 'update')")
                    .isEmpty();
    }

    TClientDataSet *cache() const { return m_form->CDS_Dravik; }
    TField *field(const char *name) const { return cache()->findField(QLatin1String(name)); }
    void type(const char *fieldName, const char *text)
    {
        cache()->setFieldText(field(fieldName), QString::fromUtf8(text));
    }
    // Appends a row at the end and types its year, month and track.
    void typeNewRow(const char *yy, const char *mm, const char *track)
    {
        cache()->append();
        type("YY", yy);
        type("MM", mm);
        type("INV_WORD", track);
    }

    // The three columns the grid shows, row by row, as it shows them.
    QList<QStringList> shownRows() const
    {
        QList<QStringList> rows;
        for (int row = 0; row < cache()->recordCount(); ++row) {
            QStringList shown;
            for (const char *name : {"YY", "MM", "INV_WORD"})
                shown << cache()->displayText(row, field(name)).trimmed();
            rows << shown;
        }
        return rows;
    }

    QString postThroughTheNavigator()
    {
        return pressWatchingForErrors(m_form->bsSkinDBNavigator1->button(NavigatorButton::Post));
    }

    // Presses `button`; the text of the error box it brought up, if any.
    QString pressWatchingForErrors(QAbstractButton *button)
    {
        QString shown;
        auto *poll = new QTimer(m_form.get());
        connect(poll, &QTimer::timeout, poll, [this, poll, &shown] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                poll->stop();
                shown = box->text();
                m_pointerAtBox = pointerShape();
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll->start(10);
        button->click();
        delete poll;
        return shown;
    }

    std::unique_ptr<TrackDatabase> m_database;
    std::unique_ptr<TFormDravik> m_form;
    bool m_padded = true;
    // The pointer over the window when the last error box showed.
    int m_pointerAtBox = -1;
};

QTEST_MAIN(TrackWindowTest)
#include "tst_track_window.moc"
