// Odd values in the invoice track window, with CHAR and VARCHAR columns:
// quotes, semicolons, SQL text, LIKE wildcards, blanks, empty cells and
// bytes that are no text at all are data, stored and read back byte for
// byte; nothing typed is ever run as SQL. A value longer than its column
// stops at the column's size in the grid's cell editor; given to the dataset
// it is refused by the server, shown, and kept on screen for correction.

#include "TrackWindowDriver.h"

#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "support/TrackDatabase.h"

using namespace dravik;
using namespace dravik::testing;

namespace {

using Rows = QList<QByteArrayList>;

// Sizes in bytes, not characters. asStored pads CHAR values to them, so they must agree with the
// columns of the table that TrackDatabase creates.
const QHash<QByteArray, int> columnSizes{{"YY", 4},      {"MM", 2},       {"INV_WORD", 2},
                                         {"USE_KEY", 2}, {"INV_USE", 10}, {"INV_NOE", 10}};
// The cell editor test indexes this list by cell position, so YY, MM and INV_WORD must stay the
// first three, in that order.
const QByteArrayList columns{"YY", "MM", "INV_WORD", "USE_KEY", "INV_USE", "INV_NOE"};
// The year 114 marks this row: queries and locateNewRow find the row under test by its year being
// another one. The columns left out here stay null.
const QByteArray seedRow = "insert into INV_WORD (YY, MM, INV_WORD) values ('114', '01', 'AB')";

// Adds one data row for typedValuesAreStoredAsData; the values must follow the order of the
// addColumn calls there, as QTest matches them by position.
void addRow(const char *name, const char *columnType, const QByteArray &column, const QString &typed,
            const QByteArray &stored)
{
    QTest::addRow("%s, %s", columnType, name) << QByteArray(columnType) << column << typed << stored;
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row, also after a failed comparison, which returns early from the test
    // function.
    void cleanup()
    {
        // The window goes first, while the table it works on still exists.
        m_window.reset();
        m_database.reset();
    }

    void typedValuesAreStoredAsData_data()
    {
        QTest::addColumn<QByteArray>("columnType");
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored"); // as written, before CHAR pads it; "(null)" for a null
        for (const char *type : {"CHAR", "VARCHAR"}) {
            addRow("a quote", type, "INV_USE", "O'Brien", "O'Brien");
            addRow("a lone quote as the track", type, "INV_WORD", "'", "'");
            addRow("doubled quotes", type, "INV_NOE", "''''", "''''");
            addRow("semicolons", type, "INV_NOE", "a;b;", "a;b;");
            addRow("SQL text", type, "INV_USE", "' or 1=1--", "' or 1=1--");
            addRow("a statement", type, "INV_NOE", "');drop --", "');drop --");
            addRow("a percent sign next to a stored AB", type, "INV_WORD", "A%", "A%");
            addRow("an underscore next to a stored AB", type, "INV_WORD", "A_", "A_");
            addRow("a lone percent sign", type, "INV_WORD", "%", "%");
            addRow("leading blanks", type, "INV_USE", "  lead", "  lead");
            addRow("a leading blank in the track", type, "INV_WORD", " Q", " Q");
            addRow("trailing blanks", type, "INV_NOE", "trail  ", "trail  ");
            addRow("an empty cell is null", type, "INV_USE", "", "(null)");
            addRow("a year at its size", type, "YY", "1234", "1234");
            addRow("a carried column at its size", type, "INV_USE", "0123456789", "0123456789");
            addRow("Big5 text at its size", type, "INV_NOE", QStringLiteral("發票字軌號"),
                   "\xB5\x6F\xB2\xBC\xA6\x72\xAD\x79\xB8\xB9");
        }
    }
    void typedValuesAreStoredAsData()
    {
        QFETCH(QByteArray, columnType);
        QFETCH(QByteArray, column);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        if (!openOn(columnType))
            return;

        m_window->cache().append();
        const QHash<QByteArray, QString> row{{"YY", "115"}, {"MM", "01"}, {"INV_WORD", "CD"}};
        for (const QByteArray &name : {QByteArray("YY"), QByteArray("MM"), QByteArray("INV_WORD")})
            m_window->type(name.constData(), row.value(name));
        m_window->type(column.constData(), typed);
        QCOMPARE(m_window->press(NavigatorButton::Post), QStringList());

        const QByteArray expected = asStored(columnType, column, stored);
        QCOMPARE(storedValue(column, "YY <> '114'"), expected);
        QCOMPARE(m_database->rows().size(), 2); // the table is still there, with both rows

        // Read again and saved again with another column changed, the value
        // stays byte for byte.
        m_window = std::make_unique<TrackWindowDriver>();
        m_window->cache().setRecNo(locateNewRow());
        // CHAR pads with blanks to the column's size in bytes.
        const qsizetype padding = expected == "(null)" ? 0 : expected.size() - stored.size();
        QCOMPARE(m_window->shown(column.constData()), typed + QString(padding, u' '));
        m_window->type(column == "MM" ? "USE_KEY" : "MM", QStringLiteral("07"));
        QCOMPARE(m_window->press(NavigatorButton::Post), QStringList());
        QCOMPARE(storedValue(column, "YY <> '114'"), expected);
    }

    void carriedBytesSurviveEveryChange_data()
    {
        QTest::addColumn<QByteArray>("columnType");
        QTest::addColumn<QByteArray>("bytes"); // written into INV_USE and INV_NOE by another program
        for (const char *type : {"CHAR", "VARCHAR"}) {
            QTest::addRow("%s, bytes Big5 lacks", type) << QByteArray(type) << QByteArray("\xFF\xFE\xFD\x80");
            QTest::addRow("%s, malformed UTF-8", type) << QByteArray(type) << QByteArray("\xC3\x28\xE2\x82");
            QTest::addRow("%s, half a Big5 character", type) << QByteArray(type) << QByteArray("AB\xB5");
            QTest::addRow("%s, control characters", type) << QByteArray(type) << QByteArray("a\x01\x1B\x7F");
            QTest::addRow("%s, Big5 text", type) << QByteArray(type) << QByteArray("\xB5\x6F\xB2\xBC");
        }
    }
    void carriedBytesSurviveEveryChange()
    {
        QFETCH(QByteArray, columnType);
        QFETCH(QByteArray, bytes);
        m_database = dravik::testing::trackDatabaseOrFail(QStringLiteral("bad-bytes"), columnType);
        if (!m_database)
            return;
        m_database->run(seedRow);
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD, INV_USE, INV_NOE) values ('115', '01', 'CD', ?, ?)",
                        {bytes, bytes});
        const QByteArray expected = asStored(columnType, "INV_USE", bytes);
        m_window = std::make_unique<TrackWindowDriver>();

        // A new track (checked against the table first), then a new month.
        m_window->cache().setRecNo(locateNewRow());
        m_window->type("INV_WORD", QStringLiteral("EF"));
        QCOMPARE(m_window->press(NavigatorButton::Post), QStringList());
        m_window->type("MM", QStringLiteral("02"));
        QCOMPARE(m_window->press(NavigatorButton::Post), QStringList());
        QCOMPARE(m_database->rows("select YY, MM, INV_WORD, INV_USE, INV_NOE from INV_WORD where YY = '115'"),
                 (Rows{{asStored(columnType, "YY", "115"), "02", "EF", expected, expected}}));

        // The row is found by its bytes as read, so it can be deleted.
        m_window->cache().setRecNo(locateNewRow());
        QCOMPARE(m_window->press(NavigatorButton::Delete), QStringList{QStringLiteral("Delete record?")});
        QCOMPARE(m_database->rows().size(), 1);
    }

    void pastItsSizeTheServerRefusesTheValue_data()
    {
        QTest::addColumn<QByteArray>("columnType");
        QTest::addColumn<bool>("inserting"); // else an edit of the stored row
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QString>("typed");
        for (const char *type : {"CHAR", "VARCHAR"}) {
            const auto row = [type](const char *name, bool inserting, const char *column, const QString &typed) {
                QTest::addRow("%s, %s", type, name) << QByteArray(type) << inserting << QByteArray(column) << typed;
            };
            row("a year one past its size", true, "YY", "12345");
            row("a month one past its size", true, "MM", "123");
            row("a track one past its size", true, "INV_WORD", "ABC");
            row("a use key one past its size", true, "USE_KEY", "123");
            row("a carried column one past its size", true, "INV_USE", "0123456789X");
            row("SQL text past the size", true, "INV_USE", "'; drop table INV_WORD; --");
            row("a stored row's column past its size", false, "INV_NOE", "'; delete from INV_WORD; --");
            row("Big5 text one byte past the size", false, "MM", QStringLiteral("發A"));
        }
    }
    void pastItsSizeTheServerRefusesTheValue()
    {
        QFETCH(QByteArray, columnType);
        QFETCH(bool, inserting);
        QFETCH(QByteArray, column);
        QFETCH(QString, typed);
        if (!openOn(columnType))
            return;
        const Rows before = m_database->rows();

        if (inserting) {
            m_window->cache().append();
            for (const auto &[name, text] :
                 {std::pair{"YY", "115"}, std::pair{"MM", "01"}, std::pair{"INV_WORD", "CD"}})
                m_window->type(name, QLatin1String(text));
        }
        m_window->type(column.constData(), typed);
        const QStringList boxes = m_window->press(NavigatorButton::Post);
        qInfo("shown: %s", qPrintable(boxes.value(0)));

        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QLatin1String("string right truncation")), qPrintable(boxes.first()));
        QCOMPARE(m_window->cache().state(), inserting ? DataState::Insert : DataState::Edit);
        QCOMPARE(m_window->shown(column.constData()), typed);
        QCOMPARE(m_database->rows(), before); // the table is still there, unchanged
    }

    void theCellEditorStopsAtTheColumnsSize_data()
    {
        QTest::addColumn<QByteArray>("columnType");
        QTest::addColumn<QString>("year"); // typed into the year cell, then Enter
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("track");
        QTest::addColumn<QByteArrayList>("stored"); // YY, MM, INV_WORD
        for (const char *type : {"CHAR", "VARCHAR"}) {
            QTest::addRow("%s, letters and digits", type) << QByteArray(type) << "123456"
                                                          << "123"
                                                          << "abc" << QByteArrayList{"1234", "12", "AB"};
            QTest::addRow("%s, quotes and semicolons", type) << QByteArray(type) << "';--x"
                                                             << "';x"
                                                             << "%_x" << QByteArrayList{"';--", "';", "%_"};
            QTest::addRow("%s, Big5 text", type)
                << QByteArray(type) << QStringLiteral("發票字") << QStringLiteral("字軌") << QStringLiteral("A發")
                << QByteArrayList{"\xB5\x6F\xB2\xBC", "\xA6\x72", "A"};
        }
    }
    void theCellEditorStopsAtTheColumnsSize()
    {
        QFETCH(QByteArray, columnType);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, track);
        QFETCH(QByteArrayList, stored);
        if (!openOn(columnType))
            return;
        m_window->form().bsSkinDBGrid1->setFocus();
        QWindow *window = m_window->form().windowHandle();
        const ModalWatch boxes;
        QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Down);
        for (const QString &cell : {year, month, track}) {
            typeIntoCell(window, cell);
            QTest::keyClick(window, Qt::Key_Return);
        }
        QCOMPARE(boxes.texts, QStringList());
        for (int column = 0; column < 3; ++column)
            stored[column] = asStored(columnType, columns[column], stored[column]);
        QCOMPARE(m_database->rows("select YY, MM, INV_WORD from INV_WORD where YY <> '114'"), Rows{stored});
    }

private:
    // False when the database could not be made (the row failed).
    bool openOn(const QByteArray &columnType)
    {
        m_database = dravik::testing::trackDatabaseOrFail(QStringLiteral("bad-input"), columnType);
        if (!m_database)
            return false;
        m_database->run(seedRow);
        m_window = std::make_unique<TrackWindowDriver>();
        return true;
    }

    // Each character as a key of its own sent to the window; a character
    // no key names (Chinese) as the text of a key an input method gives.
    static void typeIntoCell(QWindow *window, const QString &text)
    {
        // The loop takes UTF-16 units. The texts used here have one unit per character; a
        // character outside the basic plane would arrive as two separate keys.
        for (const QChar letter : text) {
            if (letter.unicode() < 0x80)
                QTest::keyClick(window, char(letter.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        }
    }

    // `bytes` as the table gives them back: a CHAR column pads them.
    static QByteArray asStored(const QByteArray &columnType, const QByteArray &column, const QByteArray &bytes)
    {
        // "(null)" stands for a null and is not content, so it is never padded.
        if (bytes == "(null)" || columnType != "CHAR")
            return bytes;
        // Pads on the right and never shortens: 115 in YY becomes "115 ", and a value at or above
        // the size comes back unchanged.
        return bytes.leftJustified(columnSizes.value(column), ' ');
    }

    // Gives the column's value only if exactly one row matches. Otherwise it returns a text that
    // equals no expected value, so the comparison fails and shows why.
    QByteArray storedValue(const QByteArray &column, const QByteArray &where)
    {
        const Rows rows = m_database->rows("select " + column + " from INV_WORD where " + where);
        return rows.size() == 1 ? rows.first().first() : QByteArray("(no single row)");
    }

    // The row other than the seeded 114/01/AB.
    int locateNewRow() const
    {
        for (int row = 0; row < m_window->cache().recordCount(); ++row) {
            // Trimmed because a CHAR year reads back as "114 ", which would not equal 114.
            if (m_window->cache().displayText(row, m_window->field("YY")).trimmed() != QLatin1String("114"))
                return row;
        }
        // Reached when the cache holds only the seeded row or none.
        return -1;
    }

    // Members are destroyed in reverse order, so declaring the window after the database keeps the
    // order that cleanup follows.
    std::unique_ptr<TrackDatabase> m_database;
    std::unique_ptr<TrackWindowDriver> m_window;
};

QTEST_MAIN(BadInputTest)
#include "tst_bad_input.moc"
