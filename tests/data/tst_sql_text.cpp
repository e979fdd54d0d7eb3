// Names in statement text: the table a query selects from, and how a name
// the server keeps is written into a generated statement.

#include "data/SelectedTable.h"
#include "errors/Errors.h"
#include "firebird_client/SqlIdentifier.h"

#include <QTest>

using namespace dravik;

// Tables of names in SQL text check two functions: selectedTable, which finds the table a select
// reads from, and sqlIdentifier, which writes a stored name into a statement. Qt Test calls a slot
// ending in _data first, then runs the slot it is named after once per row. Columns are fetched by
// name, so addColumn and QFETCH must agree in name and type. No state is shared between rows and
// no database is used.
class SqlTextTest : public QObject {
    Q_OBJECT

private slots:
    void selectedTable_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QByteArray>("table"); // empty: no table found

        QTest::newRow("the window's two lines")
            << QByteArray("select * from INV_WORD\norder by YY,MM,USE_KEY") << QByteArray("INV_WORD");
        QTest::newRow("a plain name is upper-cased") << QByteArray("Select * From inv_word") << QByteArray("INV_WORD");
        QTest::newRow("a line break around the name")
            << QByteArray("select *\nfrom\n\tINV_WORD\n") << QByteArray("INV_WORD");
        QTest::newRow("a quoted name as written")
            << QByteArray("select * from \"Inv Word\" order by 1") << QByteArray("Inv Word");
        QTest::newRow("a doubled quote in a quoted name")
            << QByteArray("select * from \"a\"\"b\"") << QByteArray("a\"b");
        // Quoted text is passed over, including the doubled quote in 'it''s from Z', so the first
        // FROM that counts stands before T.
        QTest::newRow("FROM inside a string")
            << QByteArray("select 'x from Y', 'it''s from Z' from T") << QByteArray("T");
        QTest::newRow("FROM as a quoted column") << QByteArray("select \"from\" from T") << QByteArray("T");
        QTest::newRow("FROM in a block comment") << QByteArray("select * /* from X */ from T") << QByteArray("T");
        QTest::newRow("FROM in a line comment") << QByteArray("-- read from X\nselect * from T") << QByteArray("T");
        // The FROM before B comes first in the text but lies within parentheses; only the outer
        // one names the table.
        QTest::newRow("FROM of a subquery")
            << QByteArray("select (select max(YY) from B), YY from A") << QByteArray("A");
        QTest::newRow("a column starting with FROM") << QByteArray("select FROM_DATE from T") << QByteArray("T");
        QTest::newRow("no FROM") << QByteArray("select 1") << QByteArray();
        QTest::newRow("nothing after FROM") << QByteArray("select * from ") << QByteArray();
        QTest::newRow("a derived table") << QByteArray("select * from (select * from B) D") << QByteArray();
    }

    void selectedTable()
    {
        QFETCH(QByteArray, sql);
        QFETCH(QByteArray, table);
        try {
            // Qualified because the slot has the same name and would hide the function.
            const QByteArray found = dravik::selectedTable(sql);
            // A name found where the row expects none fails here and is printed.
            QVERIFY2(!table.isEmpty(), found.constData());
            QCOMPARE(found, table);
        } catch (const DravikError &error) {
            QVERIFY2(table.isEmpty(), qPrintable(error.message()));
            QCOMPARE(error.message(), QStringLiteral("Unable to find the table name in the command text"));
        }
    }

    void sqlIdentifier_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("plain upper case") << QByteArray("INV_WORD") << QByteArray("INV_WORD");
        QTest::newRow("digits and dollar") << QByteArray("RDB$A1") << QByteArray("RDB$A1");
        // The server folds unquoted names to upper case, so inv_word without quotes would mean
        // INV_WORD.
        QTest::newRow("lower case") << QByteArray("inv_word") << QByteArray("\"inv_word\"");
        QTest::newRow("a blank") << QByteArray("INV WORD") << QByteArray("\"INV WORD\"");
        QTest::newRow("a leading digit") << QByteArray("1YY") << QByteArray("\"1YY\"");
        QTest::newRow("a leading underscore") << QByteArray("_YY") << QByteArray("\"_YY\"");
        // A quote within the name is doubled, then the whole is enclosed: A"B becomes "A""B".
        QTest::newRow("a double quote") << QByteArray("A\"B") << QByteArray("\"A\"\"B\"");
        QTest::newRow("a non-ASCII byte") << QByteArray("A\xA6") << QByteArray("\"A\xA6\"");
    }

    void sqlIdentifier()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, written);
        QCOMPARE(dravik::sqlIdentifier(name), written);
    }
};

QTEST_GUILESS_MAIN(SqlTextTest)
#include "tst_sql_text.moc"
