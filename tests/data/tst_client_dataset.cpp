// The record cache on its own, against a provider without a database: data
// states, what reaches the provider, a failed send, refresh, BeforePost.

#include "ClientDataSetFixture.h"

#include <QTest>

using namespace dravik;
using namespace dravik::testing;

// Declares DataState to Qt's meta-type system, through which a test data table stores it as a
// column value. Two of the tables below have a DataState column. Qt needs the macro outside every
// namespace, hence its place here and the full name.
Q_DECLARE_METATYPE(dravik::DataState)

namespace {

// The text the provider is made to fail with in the failed-send tests. They compare it with what
// the caller catches, so the message has to come through the cache unchanged.
const QString notFound = QStringLiteral("Record not found or changed by another user");

// Keeps the column names and drops only the rows. The fields look up their columns by name when
// the cache opens, so a table without names would fail to open instead of opening empty.
TableRows emptyTrackTable()
{
    // This calls the fixture's function without parameters. It must stand above the overload
    // below: once that one is declared in this unnamed namespace, it hides the fixture's function
    // from code in here and the call no longer compiles.
    TableRows table = trackTable();
    table.rows.clear();
    return table;
}

// Tracks written "YY MM INV_WORD", or "YY MM INV_WORD INV_USE": USE_KEY
// "1 ", the other columns null.
TableRows trackTable(const QStringList &tracks)
{
    // Starting from the empty table gives the rows the same six columns, in the same order, as the
    // fixture's table. The values appended below rely on that order.
    TableRows table = emptyTrackTable();
    for (const QString &track : tracks) {
        // The first three words are read without a check, so a track needs at least three. "2024
        // 03 CC 0000000001" gives four, and the last becomes INV_USE. No value can itself contain
        // a space.
        const QStringList words = track.split(QLatin1Char(' '));
        // The explicit FieldValue is needed because a byte array and std::nullopt have no common
        // type for the conditional expression.
        const FieldValue use = words.size() > 3 ? FieldValue(words.at(3).toLatin1()) : std::nullopt;
        table.rows.append(
            {words.at(0).toLatin1(), words.at(1).toLatin1(), words.at(2).toLatin1(), bytes("1 "), use, std::nullopt});
    }
    return table;
}

} // namespace

class ClientDataSetTest : public QObject {
    Q_OBJECT

private slots:
    // `before` brings the cache into the starting position, and `states` lists only what
    // `operation` itself reports. recNo counts from 0 and is -1 without a record. recordCount
    // includes a row still being inserted.
    void operationsMoveBetweenStates_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<int>("recordCount");

        const QStringList none;
        // The fixture has already opened the cache, so it must be closed before opening can be
        // seen again.
        QTest::newRow("open") << false << QStringList{"close"} << "open" << QStringList{"Opening", "Browse"} << 0 << 3;
        QTest::newRow("open empty") << true << QStringList{"close"} << "open" << QStringList{"Opening", "Browse"} << -1
                                    << 0;
        QTest::newRow("close") << false << none << "close" << QStringList{"Inactive"} << -1 << 0;
        // Closing drops the unfinished insert without passing through Browse: a "Browse" in the
        // list would mean that the row was posted or cancelled first.
        QTest::newRow("close inserting") << false << QStringList{"insert"} << "close" << QStringList{"Inactive"} << -1
                                         << 0;
        // A new row goes in at the current position and pushes the current row down. From row 1 of
        // three, the new row is row 1 of four.
        QTest::newRow("insert") << false << QStringList{"next"} << "insert" << QStringList{"Insert"} << 1 << 4;
        QTest::newRow("insert empty") << true << none << "insert" << QStringList{"Insert"} << 0 << 1;
        // Browse comes from posting the edit, Insert from the new row. The edited row 0 moves to 1
        // and the new one takes its place.
        QTest::newRow("insert from changed edit posts first")
            << false << QStringList{"type YY 2026"} << "insert" << QStringList{"Browse", "Insert"} << 0 << 4;
        // The append makes row 3. As nothing was typed, the insert drops it, which leaves the last
        // row, 2, current, and the new row goes in there. The count is 4, not 5, because the first
        // new row is gone.
        QTest::newRow("insert from untouched append goes before the last row")
            << false << QStringList{"append"} << "insert" << QStringList{"Browse", "Insert"} << 2 << 4;
        QTest::newRow("append") << false << none << "append" << QStringList{"Insert"} << 3 << 4;
        QTest::newRow("edit") << false << none << "edit" << QStringList{"Edit"} << 0 << 3;
        QTest::newRow("edit while editing") << false << QStringList{"edit"} << "edit" << none << 0 << 3;
        // With no row to edit, an insert begins instead, so typing into an empty table also works.
        QTest::newRow("edit empty inserts") << true << none << "edit" << QStringList{"Insert"} << 0 << 1;
        QTest::newRow("typing edits") << false << none << "type MM 02" << QStringList{"Edit"} << 0 << 3;
        QTest::newRow("post edit") << false << QStringList{"type MM 02"} << "post" << QStringList{"Browse"} << 0 << 3;
        QTest::newRow("post insert") << false << QStringList{"next", "insert", "type YY 2026"} << "post"
                                     << QStringList{"Browse"} << 1 << 4;
        QTest::newRow("post browsing") << false << none << "post" << none << 0 << 3;
        QTest::newRow("cancel edit") << false << QStringList{"type MM 02"} << "cancel" << QStringList{"Browse"} << 0
                                     << 3;
        // The new row at 1 had pushed the second row to 2. Once it is gone that row is back at 1,
        // so the number stays the same while the record under it changes.
        QTest::newRow("cancel insert goes to the row after")
            << false << QStringList{"next", "insert", "type YY 2026"} << "cancel" << QStringList{"Browse"} << 1 << 3;
        // The appended row 3 has no row after it, so the position falls back to the last one left,
        // 2.
        QTest::newRow("cancel append goes to the last row")
            << false << QStringList{"append"} << "cancel" << QStringList{"Browse"} << 2 << 3;
        QTest::newRow("cancel browsing") << false << none << "cancel" << none << 0 << 3;
        // Row 2 was the last, so the position moves back to 1. Deleting while browsing reports no
        // state change.
        QTest::newRow("delete") << false << QStringList{"last"} << "delete" << none << 1 << 2;
        QTest::newRow("delete editing") << false << QStringList{"type MM 02"} << "delete" << QStringList{"Browse"} << 0
                                        << 2;
        // Only the unfinished row goes: the count returns to 3, where a real delete would leave 2.
        QTest::newRow("delete inserting cancels")
            << false << QStringList{"insert", "type YY 2026"} << "delete" << QStringList{"Browse"} << 0 << 3;
        QTest::newRow("refresh stays on the record") << false << QStringList{"last"} << "refresh" << none << 2 << 3;
        // The provider's table does not take over what is sent to it, so the row read back still
        // has MM 01. The position expected is the same place, 2.
        QTest::newRow("refresh from changed edit posts first")
            << false << QStringList{"last", "type MM 02"} << "refresh" << QStringList{"Browse"} << 2 << 3;
        // Dropping the new row already puts the row after it at 0, and the move goes no further.
        // The next case differs: a changed edit is posted and the move then reaches row 1.
        QTest::newRow("leaving an untouched insert drops it")
            << false << QStringList{"insert"} << "next" << QStringList{"Browse"} << 0 << 3;
        QTest::newRow("leaving a changed edit posts it")
            << false << QStringList{"type MM 02"} << "next" << QStringList{"Browse"} << 1 << 3;
    }

    void operationsMoveBetweenStates()
    {
        QFETCH(bool, empty);
        QFETCH(QStringList, before);
        QFETCH(QString, operation);
        QFETCH(QStringList, states);
        QFETCH(int, recNo);
        QFETCH(int, recordCount);

        // Constructing the fixture also opens the cache, so the choice of table has to be made
        // here.
        CacheFixture fixture(empty ? emptyTrackTable() : trackTable());
        fixture.run(before);
        // Without this the states reported by `before` would be counted as the operation's own.
        fixture.states.clear();

        fixture.run(operation);

        QCOMPARE(fixture.states, states);
        QCOMPARE(fixture.cache->recNo(), recNo);
        QCOMPARE(fixture.cache->recordCount(), recordCount);
    }

    // A case names one thing to break: the link to the provider, a column of the table, or the
    // read. The columns it does not use leave their part of the fixture as it is.
    void openFailsWithoutItsSource_data()
    {
        QTest::addColumn<QString>("provider"); // "linked", "none" or "destroyed"
        QTest::addColumn<QString>("missingColumn");
        QTest::addColumn<QString>("readFailure");
        QTest::addColumn<QString>("message");

        QTest::newRow("no provider") << "none"
                                     << ""
                                     << ""
                                     << "Missing data provider or data packet";
        QTest::newRow("the provider destroyed") << "destroyed"
                                                << ""
                                                << ""
                                                << "Missing data provider or data packet";
        QTest::newRow("a field the query lacks") << "linked"
                                                 << "INV_NOE"
                                                 << ""
                                                 << "Field 'INV_NOE' not found";
        QTest::newRow("the read fails") << "linked"
                                        << ""
                                        << "Table unknown"
                                        << "Table unknown";
    }

    void openFailsWithoutItsSource()
    {
        QFETCH(QString, provider);
        QFETCH(QString, missingColumn);
        QFETCH(QString, readFailure);
        QFETCH(QString, message);

        // The fixture must open with everything in place, since a failure in its constructor would
        // end the test before the check. The source is broken only after closing.
        CacheFixture fixture;
        fixture.cache->close();
        if (provider == QLatin1String("none"))
            fixture.cache->setProvider(nullptr);
        // indexOf gives -1 for a name the table does not have, and then no column is renamed.
        const qsizetype column = fixture.provider->table.columnNames.indexOf(missingColumn.toLatin1());
        if (column >= 0)
            fixture.provider->table.columnNames[column] = "SOMETHING_ELSE";
        if (!readFailure.isEmpty())
            fixture.provider->fetchFailure = readFailure;
        fixture.states.clear();
        // This comes last because the lines above still use the provider. Deleting it also takes
        // it out of its owner's children, so the owner will not delete it a second time. The
        // fixture's pointer is dangling from here on and must not be used. The cache has to notice
        // the loss by itself and report the same message as with no provider.
        if (provider == QLatin1String("destroyed"))
            delete fixture.provider;

        QCOMPARE(fixture.failureOf(QStringLiteral("open")), message);
        QVERIFY(!fixture.cache->active());
        QCOMPARE(fixture.cache->recordCount(), 0);
        // "Opening" may have been reported before the failure, but the cache must not have claimed
        // to be ready.
        QVERIFY(!fixture.states.contains(QStringLiteral("Browse")));
    }

    // The columns come in another order and in lower case, while the fields keep their upper-case
    // names. Matching by position would show "50" as YY, and matching by exact case would find no
    // column.
    void fieldsFindTheirColumnsByName()
    {
        TableRows table;
        table.columnNames = {"inv_noe", "inv_word", "mm", "yy", "use_key", "inv_use"};
        table.rows = {{bytes("50"), bytes("AB"), bytes("01"), bytes("2024"), bytes("1 "), std::nullopt}};
        CacheFixture fixture(table);

        QCOMPARE(fixture.shownRows(), QStringList{"2024 01 AB"});
        QCOMPARE(fixture.text(0, "INV_NOE"), QStringLiteral("50"));
    }

    void openKeepsTheQueryOrder()
    {
        TableRows table = trackTable();
        // The reversed rows run from 2025 down to 2024, so a cache that sorted them by year and
        // month would show another order.
        std::reverse(table.rows.begin(), table.rows.end());
        CacheFixture fixture(table);

        QCOMPARE(fixture.shownRows(), (QStringList{"2025 01 EF", "2024 03 CD", "2024 01 AB"}));
        QCOMPARE(fixture.states, QStringList());
    }

    // With the send handlers detached the changes stay pending, and one
    // send shows what the log made of them.
    void pendingChangesAreSentAsLogged_data()
    {
        // `sent` holds the changes as changeText writes them: the values in column order, "-" for
        // null, and for a modified row the values as read before " > " and the new ones after it.
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QStringList>("sent");

        QTest::newRow("insert") << QStringList{"append", "type YY 2026", "type MM 05", "type INV_WORD XY", "post"}
                                << QStringList{"Inserted 2026|05|XY|-|-|-"};
        // The second post changes the row in the insert already logged. A separate "Modified"
        // would refer to a row the server does not have yet.
        QTest::newRow("insert then edit is one insert")
            << QStringList{"append", "type YY 2026", "post", "type MM 05", "post"}
            << QStringList{"Inserted 2026|05|-|-|-|-"};
        QTest::newRow("edit keeps the values as read") << QStringList{"next", "type MM 04", "post"}
                                                       << QStringList{"Modified 2024|03|CD|1 |-|- > 2024|04|CD|1 |-|-"};
        // The middle value 04 was not sent, so the server still holds 03. The change must start
        // from 03 to find the row.
        QTest::newRow("edit twice keeps the values as read")
            << QStringList{"next", "type MM 04", "post", "type MM 05", "post"}
            << QStringList{"Modified 2024|03|CD|1 |-|- > 2024|05|CD|1 |-|-"};
        // 03 to 04 to 03 leaves nothing different from what was read, so the entry is taken out of
        // the log again.
        QTest::newRow("edit back to the values as read sends nothing")
            << QStringList{"next", "type MM 04", "post", "type MM 03", "post"} << QStringList();
        QTest::newRow("edit to the same text sends nothing")
            << QStringList{"next", "type MM 03", "post"} << QStringList();
        // The server knows the row with MM 03, so the delete carries 03 and not the unsent 04.
        QTest::newRow("edit then delete deletes the row as read")
            << QStringList{"next", "type MM 04", "post", "delete"} << QStringList{"Deleted 2024|03|CD|1 |-|-"};
        QTest::newRow("insert then delete sends nothing")
            << QStringList{"append", "type YY 2026", "post", "delete"} << QStringList();
        // The second row is changed to 04, the last one deleted, 2026 added, then the second row
        // is changed again to 05. That last change updates the first entry in its place, so the
        // order stays modify, delete, insert.
        QTest::newRow("changes in the order first made")
            << QStringList{"next",         "type MM 04", "post",  "last", "delete",     "append",
                           "type YY 2026", "post",       "first", "next", "type MM 05", "post"}
            << QStringList{"Modified 2024|03|CD|1 |-|- > 2024|05|CD|1 |-|-",
                           "Deleted 2025|01|EF|2 |0000000001|0000000050", "Inserted 2026|-|-|-|-|-"};
    }

    void pendingChangesAreSentAsLogged()
    {
        QFETCH(QStringList, operations);
        QFETCH(QStringList, sent);

        CacheFixture fixture;
        fixture.detachSendHandlers();
        fixture.run(operations);
        // The log holds one entry for a changed row however often it was posted, so its size
        // already equals the number of changes to be sent.
        QCOMPARE(fixture.cache->changeCount(), sent.size());

        fixture.cache->applyUpdates();

        QCOMPARE(fixture.provider->sends.isEmpty() ? QStringList() : changeTexts(fixture.provider->sends.last()), sent);
        // With an empty log the provider must not be called at all, which is different from being
        // called with an empty list.
        QCOMPARE(fixture.provider->sends.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(fixture.provider->sentColumns, trackTable().columnNames);
        QCOMPARE(fixture.cache->changeCount(), 0);
    }

    // A row still being inserted was never logged: deleting it only takes
    // it away, with no statement for the server and no AfterDelete.
    void deletingARowBeingInsertedSendsNothing_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<int>("recNo");

        QTest::newRow("appended, untouched") << false << QStringList{"append"} << 2;
        QTest::newRow("appended, typed") << false << QStringList{"append", "type YY 2026"} << 2;
        QTest::newRow("inserted before the second row, typed")
            << false << QStringList{"next", "insert", "type MM 07"} << 1;
        // Typing into the empty table starts the insert. Deleting that row leaves no record, so
        // the position is -1.
        QTest::newRow("the only row of an empty table") << true << QStringList{"type YY 2026"} << -1;
    }

    void deletingARowBeingInsertedSendsNothing()
    {
        QFETCH(bool, empty);
        QFETCH(QStringList, operations);
        QFETCH(int, recNo);

        CacheFixture fixture(empty ? emptyTrackTable() : trackTable());
        const QStringList before = fixture.shownRows();
        int afterDeletes = 0;
        // This replaces the fixture's handler that sends after a delete, so any send would have to
        // come from the "apply" at the end.
        fixture.cache->setAfterDelete([&afterDeletes](TClientDataSet &) { ++afterDeletes; });
        fixture.run(operations);
        // Makes sure the operations really left an unfinished insert. Otherwise the delete below
        // would test an ordinary row.
        QCOMPARE(fixture.cache->state(), DataState::Insert);

        fixture.run("delete");

        QCOMPARE(fixture.cache->state(), DataState::Browse);
        QCOMPARE(fixture.shownRows(), before);
        QCOMPARE(fixture.cache->recNo(), recNo);
        QCOMPARE(fixture.cache->changeCount(), 0);
        QCOMPARE(afterDeletes, 0);
        // An explicit send shows that nothing was left in the log for a later one to pick up.
        fixture.run("apply");
        QCOMPARE(fixture.provider->sends.size(), 0);
    }

    // After a send the values sent are the row's values as read.
    void eachSendStartsFromWhatWasSent()
    {
        CacheFixture fixture;
        // Both posts are followed by a send. The first takes MM from 03 to 04, so the second must
        // start from 04: with 03 as the original value it would describe a row the server no
        // longer has.
        fixture.run({"next", "type MM 04", "post", "type MM 05", "post"});

        QCOMPARE(fixture.provider->sends.size(), 2);
        QCOMPARE(changeTexts(fixture.provider->sends.at(1)),
                 QStringList{"Modified 2024|04|CD|1 |-|- > 2024|05|CD|1 |-|-"});
        QCOMPARE(fixture.cache->changeCount(), 0);
    }

    // An inserted row holds what the table stored, its columns' defaults
    // included: the next send finds the row by those values.
    void anInsertedRowHoldsWhatTheTableStored()
    {
        CacheFixture fixture;
        // The defaults follow the column order: MM gets "06" and USE_KEY "9 ". Columns without a
        // default, including the two past the end of the list, stay null.
        fixture.provider->defaults = {std::nullopt, bytes("06"), std::nullopt, bytes("9 ")};
        fixture.run({"insert", "type YY 2023", "type INV_WORD ZZ", "post"});
        // The insert goes out with the nulls as entered. The defaults come back in the provider's
        // answer, and the cache takes them into the row, as the next check shows.
        QCOMPARE(changeTexts(fixture.provider->sends.at(0)), QStringList{"Inserted 2023|-|ZZ|-|-|-"});
        QCOMPARE(fixture.shownRows().value(0), QStringLiteral("2023 06 ZZ"));

        // The insert left the new row current, so this edits it. Its original values must now
        // contain 06 and "9 ", which were not typed.
        fixture.run({"type INV_WORD YY", "post"});
        QCOMPARE(changeTexts(fixture.provider->sends.at(1)),
                 QStringList{"Modified 2023|06|ZZ|9 |-|- > 2023|06|YY|9 |-|-"});
    }

    void insertedRowsStayWhereInsertedUntilRefresh()
    {
        CacheFixture fixture;
        fixture.run({"next", "insert", "type YY 2023", "type MM 12", "type INV_WORD ZZ", "post"});
        QCOMPARE(fixture.shownRows(), (QStringList{"2024 01 AB", "2023 12 ZZ", "2024 03 CD", "2025 01 EF"}));

        // The provider does not add inserted rows to its table, so the test does it, at the front
        // where the query's order would put it. The nulls match the row in the cache, which lets
        // the refresh find the record again at 0 instead of 1.
        fixture.provider->table.rows.prepend(
            {bytes("2023"), bytes("12"), bytes("ZZ"), std::nullopt, std::nullopt, std::nullopt});
        fixture.run("refresh");

        QCOMPARE(fixture.shownRows(), (QStringList{"2023 12 ZZ", "2024 01 AB", "2024 03 CD", "2025 01 EF"}));
        QCOMPARE(fixture.cache->recNo(), 0);
    }

    // Another program changed the table between the read and the refresh.
    void refreshFindsTheCurrentRecordAgain_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("shown");

        const QStringList five{"2024 01 AA", "2024 02 BB", "2024 03 CC", "2024 04 DD", "2024 05 EE"};
        const QStringList none;
        QTest::newRow("unchanged: the same record") << five << 2 << five << 2 << "2024 03 CC";
        // Two rows come in before the record, so it moves from 2 to 4.
        QTest::newRow("rows added before it: its record, further down")
            << five << 2 << QStringList{"2023 11 XX", "2023 12 YY"} + five << 4 << "2024 03 CC";
        QTest::newRow("rows removed before it: its record, further up")
            << five << 2 << five.mid(2) << 0 << "2024 03 CC";
        // 2024 03 CC is gone, and place 2 now holds the row that followed it.
        QTest::newRow("deleted meanwhile: the row now at its place")
            << five << 2 << QStringList{"2024 01 AA", "2024 02 BB", "2024 04 DD", "2024 05 EE"} << 2 << "2024 04 DD";
        // The row looks the same in the three columns shown but now has a value in INV_USE. All
        // columns count when the record is looked up, so it is not found at 3 and the position
        // stays at 2.
        QTest::newRow("a column not shown changed meanwhile: the row now at its place")
            << five << 2 << QStringList{"2023 12 YY", "2024 01 AA", "2024 02 BB", "2024 03 CC 0000000001", "2024 04 DD"}
            << 2 << "2024 02 BB";
        // Rows with equal values cannot be told apart. The search takes the first match from the
        // top, so the position goes from 2 to 1.
        QTest::newRow("the second of twins: the first")
            << QStringList{"2024 01 AA", "2024 03 CC", "2024 03 CC"} << 2
            << QStringList{"2024 01 AA", "2024 03 CC", "2024 03 CC"} << 1 << "2024 03 CC";
        QTest::newRow("a twin now read before it: the twin")
            << five << 2 << QStringList{"2024 03 CC"} + five << 0 << "2024 03 CC";
        QTest::newRow("the last row deleted: the new last row") << five << 4 << five.mid(0, 4) << 3 << "2024 04 DD";
        // Place 4 no longer exists among two rows, so the position is limited to the last one, 1.
        QTest::newRow("far fewer rows: the last row") << five << 4 << five.mid(0, 2) << 1 << "2024 02 BB";
        QTest::newRow("emptied: no record") << five << 2 << none << -1 << "";
        QTest::newRow("rows in a table read empty: the first") << none << -1 << five << 0 << "2024 01 AA";
        QTest::newRow("empty, still empty") << none << -1 << none << -1 << "";
    }

    void refreshFindsTheCurrentRecordAgain()
    {
        QFETCH(QStringList, before);
        QFETCH(int, current);
        QFETCH(QStringList, after);
        QFETCH(int, recNo);
        QFETCH(QString, shown);

        CacheFixture fixture(trackTable(before));
        // An empty table has no record to move to. The check below then shows that it opened at
        // -1.
        if (current >= 0)
            fixture.cache->setRecNo(current);
        QCOMPARE(fixture.cache->recNo(), current);
        // Changing the table only after opening plays the part of the other program: the cache
        // holds `before` until the refresh reads `after`.
        fixture.provider->table = trackTable(after);

        fixture.run("refresh");

        QCOMPARE(fixture.cache->state(), DataState::Browse);
        QCOMPARE(fixture.cache->recordCount(), after.size());
        QCOMPARE(fixture.cache->recNo(), recNo);
        const QString currentRow = recNo < 0 ? QString() : fixture.shownRows().at(recNo);
        QCOMPARE(currentRow, shown);
    }

    void refreshIsRefusedWhileAChangeIsPending()
    {
        CacheFixture fixture;
        fixture.detachSendHandlers();
        fixture.run({"next", "type MM 04", "post"});
        // With a row gone from the source, a refresh that went through after all would show in the
        // rows compared below.
        fixture.provider->table.rows.removeLast();
        const int fetches = fixture.provider->fetches;

        QCOMPARE(fixture.failureOf("refresh"), QStringLiteral("Must apply updates before refreshing data"));

        // The refusal has to come before the read: the number of fetches has not moved, and the
        // posted 04 is still there and still pending.
        QCOMPARE(fixture.provider->fetches, fetches);
        QCOMPARE(fixture.shownRows(), (QStringList{"2024 01 AB", "2024 04 CD", "2025 01 EF"}));
        QCOMPARE(fixture.cache->recNo(), 1);
        QCOMPARE(fixture.cache->changeCount(), 1);
    }

    void failedRefreshKeepsTheRows()
    {
        CacheFixture fixture;
        fixture.run("last");
        // The failure is set only after opening, which needs a working read. The refresh must not
        // give up the old rows before it has the new ones.
        fixture.provider->fetchFailure = QStringLiteral("connection lost");

        QCOMPARE(fixture.failureOf("refresh"), QStringLiteral("connection lost"));

        QCOMPARE(fixture.shownRows().size(), 3);
        QCOMPARE(fixture.cache->recNo(), 2);
        QCOMPARE(fixture.cache->state(), DataState::Browse);
    }

    // A send that fails takes its change back: the row is as it was before
    // the save or delete, with the values typed still in the edit buffer.
    void failedSendTakesTheChangeBack_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<DataState>("state");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QStringList>("shown");

        // Browse appears first because the send runs after the post has ended the insert. When it
        // fails, the row is opened again in Insert.
        QTest::newRow("insert") << QStringList{"next", "insert", "type YY 2026", "type MM 05", "type INV_WORD XY"}
                                << "post" << QStringList{"Browse", "Insert"} << DataState::Insert << 1
                                << QStringList{"2024 01 AB", "2026 05 XY", "2024 03 CD", "2025 01 EF"};
        QTest::newRow("update") << QStringList{"next", "type YY 2026"} << "post" << QStringList{"Browse", "Edit"}
                                << DataState::Edit << 1 << QStringList{"2024 01 AB", "2026 03 CD", "2025 01 EF"};
        // Leaving a changed row posts it first. The send fails inside that post, so the move does
        // not take place and row 1 stays current.
        QTest::newRow("update on leaving the row stops the move")
            << QStringList{"next", "type YY 2026"} << "next" << QStringList{"Browse", "Edit"} << DataState::Edit << 1
            << QStringList{"2024 01 AB", "2026 03 CD", "2025 01 EF"};
        QTest::newRow("delete") << QStringList{"next"} << "delete" << QStringList() << DataState::Browse << 1
                                << QStringList{"2024 01 AB", "2024 03 CD", "2025 01 EF"};
        QTest::newRow("delete of the last row") << QStringList{"last"} << "delete" << QStringList() << DataState::Browse
                                                << 2 << QStringList{"2024 01 AB", "2024 03 CD", "2025 01 EF"};
        // The delete ends the edit, so the typed 2026 is lost. When the send fails, the row comes
        // back with the values as read, in Browse.
        QTest::newRow("delete while editing")
            << QStringList{"next", "type YY 2026"} << "delete" << QStringList{"Browse"} << DataState::Browse << 1
            << QStringList{"2024 01 AB", "2024 03 CD", "2025 01 EF"};
    }

    void failedSendTakesTheChangeBack()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, operation);
        QFETCH(QStringList, states);
        QFETCH(DataState, state);
        QFETCH(int, recNo);
        QFETCH(QStringList, shown);

        CacheFixture fixture;
        fixture.run(before);
        // Set after `before` has run, so that only the operation under test meets the failure.
        fixture.provider->failure = notFound;
        fixture.states.clear();

        QCOMPARE(fixture.failureOf(operation), notFound);

        // The provider records a send before it fails, so one entry means that the change was
        // tried once and not repeated.
        QCOMPARE(fixture.provider->sends.size(), 1);
        QCOMPARE(fixture.cache->changeCount(), 0);
        QCOMPARE(fixture.states, states);
        QCOMPARE(fixture.cache->state(), state);
        QCOMPARE(fixture.cache->recNo(), recNo);
        QCOMPARE(fixture.shownRows(), shown);
        // A reopened row still counts as changed. Otherwise leaving it would drop the typed values
        // instead of saving them.
        QCOMPARE(fixture.cache->modified(), state != DataState::Browse);
    }

    // After a failed send the user saves again, gives up, or saves another
    // row; each sends only what it should.
    void afterAFailedSend_data()
    {
        // The last word of `failing` is the operation whose send fails; those before it run
        // normally. `sent` holds only what goes out afterwards.
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("shown");

        const QStringList failedInsert{"next", "insert", "type YY 2026", "type MM 05", "post"};
        const QStringList failedUpdate{"next", "type YY 2026", "post"};
        // The post is repeated without typing anything. It must still send the insert, which
        // requires the reopened row to count as changed. INV_WORD is null and shows as empty text,
        // hence the space at the end of "2026 05 ".
        QTest::newRow("insert saved again")
            << failedInsert << QStringList{"post"} << QStringList{"Inserted 2026|05|-|-|-|-"}
            << QStringList{"2024 01 AB", "2026 05 ", "2024 03 CD", "2025 01 EF"};
        QTest::newRow("insert corrected and saved")
            << failedInsert << QStringList{"type MM 06", "post"} << QStringList{"Inserted 2026|06|-|-|-|-"}
            << QStringList{"2024 01 AB", "2026 06 ", "2024 03 CD", "2025 01 EF"};
        QTest::newRow("insert cancelled") << failedInsert << QStringList{"cancel"} << QStringList()
                                          << QStringList{"2024 01 AB", "2024 03 CD", "2025 01 EF"};
        QTest::newRow("update saved again")
            << failedUpdate << QStringList{"post"} << QStringList{"Modified 2024|03|CD|1 |-|- > 2026|03|CD|1 |-|-"}
            << QStringList{"2024 01 AB", "2026 03 CD", "2025 01 EF"};
        QTest::newRow("update cancelled") << failedUpdate << QStringList{"cancel"} << QStringList()
                                          << QStringList{"2024 01 AB", "2024 03 CD", "2025 01 EF"};
        // Only the last row's change goes out. Anything of the cancelled update left in the log
        // would be sent along with it.
        QTest::newRow("update cancelled, another row saved")
            << failedUpdate << QStringList{"cancel", "last", "type MM 02", "post"}
            << QStringList{"Modified 2025|01|EF|2 |0000000001|0000000050 > 2025|02|EF|2 |0000000001|0000000050"}
            << QStringList{"2024 01 AB", "2024 03 CD", "2025 02 EF"};
        QTest::newRow("delete done again")
            << QStringList{"next", "delete"} << QStringList{"delete"} << QStringList{"Deleted 2024|03|CD|1 |-|-"}
            << QStringList{"2024 01 AB", "2025 01 EF"};
    }

    void afterAFailedSend()
    {
        QFETCH(QStringList, failing);
        QFETCH(QStringList, after);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, shown);

        CacheFixture fixture;
        // takeLast also removes the operation from the list, so the run below stops just before
        // it.
        const QString failingOperation = failing.takeLast();
        fixture.run(failing);
        fixture.provider->failure = notFound;
        QCOMPARE(fixture.failureOf(failingOperation), notFound);
        fixture.provider->failure.reset();
        // The failed attempt was recorded too. Clearing it lets the checks below count only later
        // sends.
        fixture.provider->sends.clear();

        fixture.run(after);

        QCOMPARE(fixture.provider->sends.size(), sent.isEmpty() ? 0 : 1);
        QCOMPARE(fixture.provider->sends.isEmpty() ? QStringList() : changeTexts(fixture.provider->sends.last()), sent);
        QCOMPARE(fixture.cache->changeCount(), 0);
        QCOMPARE(fixture.cache->state(), DataState::Browse);
        QCOMPARE(fixture.shownRows(), shown);
    }

    // After a send not known to have landed, the next save, delete or
    // refresh first settles it: landed, the row holds what was stored, the
    // record typed again as sent sends nothing, a corrected one only its
    // correction, a delete done again nothing; not landed, it goes on as an
    // ordinary save.
    void afterAnUnknownSave_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<bool>("landed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("shown");

        const QStringList failedInsert{"next", "insert", "type YY 2026", "type MM 05", "post"};
        const QStringList failedUpdate{"next", "type YY 2026", "post"};
        const QStringList withInsert{"2024 01 AB", "2026 05 ", "2024 03 CD", "2025 01 EF"};
        QTest::newRow("insert landed, saved again")
            << failedInsert << true << QStringList{"post"} << QStringList() << withInsert;
        QTest::newRow("insert landed, corrected and saved")
            << failedInsert << true << QStringList{"type MM 06", "post"}
            << QStringList{"Modified 2026|05|-|-|-|- > 2026|06|-|-|-|-"}
            << QStringList{"2024 01 AB", "2026 06 ", "2024 03 CD", "2025 01 EF"};
        QTest::newRow("insert not landed, saved again")
            << failedInsert << false << QStringList{"post"} << QStringList{"Inserted 2026|05|-|-|-|-"} << withInsert;
        QTest::newRow("insert landed, cancelled, another row saved")
            << failedInsert << true << QStringList{"cancel", "last", "type MM 02", "post"}
            << QStringList{"Modified 2025|01|EF|2 |0000000001|0000000050 > 2025|02|EF|2 |0000000001|0000000050"}
            << QStringList{"2024 01 AB", "2024 03 CD", "2025 02 EF", "2026 05 "};
        QTest::newRow("update landed, saved again") << failedUpdate << true << QStringList{"post"} << QStringList()
                                                    << QStringList{"2024 01 AB", "2026 03 CD", "2025 01 EF"};
        QTest::newRow("update landed, refreshed")
            << failedUpdate << true << QStringList{"cancel", "refresh"} << QStringList()
            << QStringList{"2024 01 AB", "2024 03 CD", "2025 01 EF"};
        QTest::newRow("delete landed, done again") << QStringList{"next", "delete"} << true << QStringList{"delete"}
                                                   << QStringList() << QStringList{"2024 01 AB", "2025 01 EF"};
        QTest::newRow("delete not landed, done again")
            << QStringList{"next", "delete"} << false << QStringList{"delete"}
            << QStringList{"Deleted 2024|03|CD|1 |-|-"} << QStringList{"2024 01 AB", "2025 01 EF"};
    }

    void afterAnUnknownSave()
    {
        QFETCH(QStringList, failing);
        QFETCH(bool, landed);
        QFETCH(QStringList, after);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, shown);

        CacheFixture fixture;
        const QString failingOperation = failing.takeLast();
        fixture.run(failing);
        fixture.provider->outcomeUnknown = true;
        fixture.provider->unknownLanded = landed;
        QCOMPARE(fixture.failureOf(failingOperation), QStringLiteral("not known"));
        fixture.provider->outcomeUnknown = false;
        fixture.provider->sends.clear();

        fixture.run(after);

        QCOMPARE(fixture.provider->sends.size(), sent.isEmpty() ? 0 : 1);
        QCOMPARE(fixture.provider->sends.isEmpty() ? QStringList() : changeTexts(fixture.provider->sends.last()), sent);
        QCOMPARE(fixture.cache->changeCount(), 0);
        QCOMPARE(fixture.cache->state(), DataState::Browse);
        QCOMPARE(fixture.shownRows(), shown);
    }

    void severalPendingChangesAreAllTakenBack()
    {
        CacheFixture fixture;
        fixture.detachSendHandlers();
        // Row 0 is changed, the last row deleted, and a new row inserted at 1, before 2024 03 CD.
        // These are three different rows, so they make three entries in the log.
        fixture.run({"type MM 02", "post", "last", "delete", "first", "next", "insert", "type YY 2026", "post"});
        QCOMPARE(fixture.cache->changeCount(), 3);
        fixture.provider->failure = notFound;

        QCOMPARE(fixture.failureOf("apply"), notFound);

        // The rows are as read again; the insert, made last, is open for
        // editing where it was made.
        QCOMPARE(fixture.cache->changeCount(), 0);
        QCOMPARE(fixture.cache->state(), DataState::Insert);
        QCOMPARE(fixture.cache->recNo(), 1);
        // The first row is back to 01 and the deleted row is there again. The new row shows "2026"
        // and two spaces because MM and INV_WORD are null.
        QCOMPARE(fixture.shownRows(), (QStringList{"2024 01 AB", "2026  ", "2024 03 CD", "2025 01 EF"}));
        fixture.run("cancel");
        QCOMPARE(fixture.shownRows(), (QStringList{"2024 01 AB", "2024 03 CD", "2025 01 EF"}));
    }

    void beforePostRefusalKeepsTheRecord_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<DataState>("state");
        QTest::addColumn<int>("recordCount");

        // The lower-case "cd" differs from the "CD" read from the table, so the typed text can be
        // told from the stored value.
        const QStringList editing{"next", "type INV_WORD cd"};
        const QStringList inserting{"next", "insert", "type INV_WORD cd"};
        QTest::newRow("edit, error") << editing << false << DataState::Edit << 3;
        QTest::newRow("edit, silent abort") << editing << true << DataState::Edit << 3;
        QTest::newRow("insert, error") << inserting << false << DataState::Insert << 4;
        QTest::newRow("insert, silent abort") << inserting << true << DataState::Insert << 4;
    }

    void beforePostRefusalKeepsTheRecord()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, silent);
        QFETCH(DataState, state);
        QFETCH(int, recordCount);

        CacheFixture fixture;
        // The handler refuses by throwing, either with a message or with SilentAbort, which
        // failureOf reports as "(silent abort)".
        fixture.cache->setBeforePost([silent](TClientDataSet &) {
            if (silent)
                throw SilentAbort();
            throw DravikError(QStringLiteral("Duplicate track"));
        });
        fixture.run(before);
        fixture.states.clear();

        QCOMPARE(fixture.failureOf("post"),
                 silent ? QStringLiteral("(silent abort)") : QStringLiteral("Duplicate track"));
        // Leaving the changed row posts it as well, so the handler refuses again and the position
        // stays at 1.
        QCOMPARE(fixture.failureOf("next"),
                 silent ? QStringLiteral("(silent abort)") : QStringLiteral("Duplicate track"));

        // BeforePost runs before the state changes. A refusal therefore reports nothing, unlike a
        // failed send, which passes through Browse.
        QCOMPARE(fixture.states, QStringList());
        QCOMPARE(fixture.cache->state(), state);
        QCOMPARE(fixture.cache->recNo(), 1);
        QCOMPARE(fixture.cache->recordCount(), recordCount);
        QCOMPARE(fixture.currentText("INV_WORD"), QStringLiteral("cd"));
        QVERIFY(fixture.cache->modified());
        QVERIFY(fixture.provider->sends.isEmpty());
        QCOMPARE(fixture.cache->changeCount(), 0);
    }

    // What BeforePost puts into the record is what is stored and sent.
    void beforePostMaySetFields()
    {
        CacheFixture fixture;
        // The handler runs while the record is still open for input, so setFieldText changes the
        // very values about to be posted. It reads the text typed so far and puts it back in upper
        // case.
        fixture.cache->setBeforePost([](TClientDataSet &cache) {
            TField *track = cache.findField(QStringLiteral("INV_WORD"));
            cache.setFieldText(track, cache.displayText(cache.recNo(), track).toUpper());
        });
        fixture.run({"append", "type YY 2026", "type MM 05", "type INV_WORD xy", "post"});

        // The value is checked in what was sent and then in the row shown, since the handler's
        // change must reach both.
        QCOMPARE(changeTexts(fixture.provider->sends.last()), QStringList{"Inserted 2026|05|XY|-|-|-"});
        QCOMPARE(fixture.text(3, "INV_WORD"), QStringLiteral("XY"));
    }
};

// QTEST_MAIN supplies a main that runs the slots of this class. The moc output is included after
// it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ClientDataSetTest)
#include "tst_client_dataset.moc"
