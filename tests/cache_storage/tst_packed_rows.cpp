// The packed rows of the record cache: every value comes back as stored,
// wherever it lies in its blocks, and rows changed, added or removed in the
// middle leave the others as they were.

#include "cache_storage/PackedRows.h"
#include "errors/Errors.h"

#include <QTest>

#include <utility>

using namespace dravik;

Q_DECLARE_METATYPE(dravik::FieldValue)
Q_DECLARE_METATYPE(dravik::RowValues)

namespace {

// `length` bytes that differ from row to row and hold bytes a length header
// could be mistaken for (0, 0x80, 0xFF).
QByteArray bytesOf(qsizetype length, int seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (qsizetype at = 0; at < length; ++at)
        bytes[at] = static_cast<char>((at * 37 + seed * 11) % 256);
    return bytes;
}

// A row of three values, `seed` telling rows apart; a longer `length`
// gives it longer values.
RowValues rowOf(int seed, qsizetype length = 3)
{
    return {bytesOf(length, seed), std::nullopt, QByteArray::number(seed)};
}

} // namespace

class PackedRowsTest : public QObject {
    Q_OBJECT

private slots:
    // Each value is stored between two others, so that a header read wrong
    // also shows in the value after it.
    void valuesComeBackAsStored_data()
    {
        QTest::addColumn<FieldValue>("value");

        QTest::newRow("null") << FieldValue();
        QTest::newRow("no bytes") << FieldValue(QByteArray(""));
        QTest::newRow("one zero byte") << FieldValue(QByteArray(1, '\0'));
        QTest::newRow("CHAR padding") << FieldValue(QByteArray("AB        "));
        QTest::newRow("126 bytes, the longest of a one-byte header") << FieldValue(bytesOf(126, 1));
        QTest::newRow("127 bytes, a two-byte header") << FieldValue(bytesOf(127, 2));
        QTest::newRow("255 bytes") << FieldValue(bytesOf(255, 3));
        QTest::newRow("256 bytes") << FieldValue(bytesOf(256, 4));
        QTest::newRow("16382 bytes, the longest of a two-byte header") << FieldValue(bytesOf(16382, 5));
        QTest::newRow("16383 bytes, a three-byte header") << FieldValue(bytesOf(16383, 6));
        QTest::newRow("longer than a block") << FieldValue(bytesOf(ByteBlocks::defaultBlockSize + 1, 7));
    }

    void valuesComeBackAsStored()
    {
        QFETCH(FieldValue, value);
        const RowValues row{QByteArray("before"), value, QByteArray("after")};

        PackedRows rows(3);
        for (int copies = 0; copies < 3; ++copies)
            rows.append(row);

        QCOMPARE(rows.size(), 3);
        for (int index = 0; index < rows.size(); ++index) {
            QCOMPARE(rows.values(index), row);
            for (int column = 0; column < 3; ++column)
                QCOMPARE(rows.value(index, column), row.at(column));
        }
    }

    // One column, values of the given lengths: a value packs to its length
    // plus one header byte.
    void rowsAtBlockBoundaries_data()
    {
        QTest::addColumn<qsizetype>("blockSize");
        QTest::addColumn<QList<qsizetype>>("lengths");

        QTest::newRow("rows filling a block exactly") << qsizetype(12) << QList<qsizetype>{10, 0, 10, 0, 10};
        QTest::newRow("a row one byte too long for the room left") << qsizetype(12) << QList<qsizetype>{10, 1, 10, 1};
        QTest::newRow("rows of exactly a block") << qsizetype(8) << QList<qsizetype>{7, 7, 7};
        QTest::newRow("a row larger than a block, between others") << qsizetype(8) << QList<qsizetype>{3, 20, 3, 40};
        QTest::newRow("many short rows") << qsizetype(16) << QList<qsizetype>(100, 2);
    }

    void rowsAtBlockBoundaries()
    {
        QFETCH(qsizetype, blockSize);
        QFETCH(QList<qsizetype>, lengths);

        PackedRows rows(1, blockSize);
        QList<RowId> ids;
        for (int index = 0; index < lengths.size(); ++index)
            ids.append(rows.append({bytesOf(lengths.at(index), index)}));

        QCOMPARE(rows.size(), lengths.size());
        for (int index = 0; index < lengths.size(); ++index) {
            QCOMPARE(rows.value(index, 0), FieldValue(bytesOf(lengths.at(index), index)));
            QCOMPARE(rows.id(index), ids.at(index));
        }
    }

    // Operations on five rows, checked against the same operations on a
    // plain list: "insert P", "replace R", "replace R short" (values
    // shorter than before), "remove R", and "reinsert P" (the row removed
    // last, back under its id). Small blocks make the new values land in
    // blocks of their own.
    void changesInTheMiddleKeepTheOthers_data()
    {
        QTest::addColumn<QStringList>("operations");

        QTest::newRow("insert in the middle") << QStringList{"insert 2"};
        QTest::newRow("insert first and last") << QStringList{"insert 0", "insert 6"};
        QTest::newRow("replace in the middle, longer") << QStringList{"replace 2"};
        QTest::newRow("replace in the middle, shorter") << QStringList{"replace 2 short"};
        QTest::newRow("replace a row twice") << QStringList{"replace 1", "replace 1 short", "replace 1"};
        QTest::newRow("remove in the middle") << QStringList{"remove 2"};
        QTest::newRow("remove first and last") << QStringList{"remove 0", "remove 3"};
        QTest::newRow("remove and put back") << QStringList{"remove 1", "reinsert 1"};
        QTest::newRow("put back elsewhere") << QStringList{"remove 1", "insert 0", "reinsert 4"};
        QTest::newRow("replace, then remove the row before")
            << QStringList{"replace 3", "remove 2", "insert 2", "replace 2 short"};
        QTest::newRow("remove every row, then add")
            << QStringList{"remove 0", "remove 0", "remove 0", "remove 0", "remove 0", "insert 0", "insert 0"};
    }

    void changesInTheMiddleKeepTheOthers()
    {
        QFETCH(QStringList, operations);

        PackedRows rows(3, 32);
        QList<std::pair<RowId, RowValues>> expected;
        for (int seed = 0; seed < 5; ++seed) {
            const RowId id = rows.append(rowOf(seed));
            expected.append({id, rowOf(seed)});
        }
        std::pair<RowId, RowValues> removed;
        int seed = 100;
        for (const QString &operation : operations) {
            const QStringList words = operation.split(QLatin1Char(' '));
            const int at = words.at(1).toInt();
            const RowValues values = rowOf(++seed, words.value(2) == QLatin1String("short") ? 1 : 40);
            if (words.at(0) == QLatin1String("insert")) {
                expected.insert(at, {rows.insert(at, values), values});
            } else if (words.at(0) == QLatin1String("replace")) {
                rows.replace(at, values);
                expected[at].second = values;
            } else if (words.at(0) == QLatin1String("remove")) {
                rows.removeAt(at);
                removed = expected.takeAt(at);
            } else {
                rows.reinsert(at, removed.first, removed.second);
                expected.insert(at, removed);
            }
        }

        QCOMPARE(rows.size(), expected.size());
        for (int index = 0; index < expected.size(); ++index) {
            QCOMPARE(rows.id(index), expected.at(index).first);
            QCOMPARE(rows.indexOf(expected.at(index).first), index);
            QCOMPARE(rows.values(index), expected.at(index).second);
        }
        // A new row never takes the id of one held, nor of one taken out.
        const RowId added = rows.append(rowOf(0));
        for (const auto &[id, values] : std::as_const(expected))
            QVERIFY(id != added);
        QVERIFY(removed.first != added);
    }

    // A copy shares the bytes: a change to either must not show in the other.
    void aCopyKeepsItsRows()
    {
        PackedRows original(3, 64);
        original.append(rowOf(1));
        original.append(rowOf(2));

        PackedRows copy = original;
        copy.replace(0, rowOf(3));
        copy.append(rowOf(4));
        original.append(rowOf(5));

        QCOMPARE(original.size(), 3);
        QCOMPARE(original.values(0), rowOf(1));
        QCOMPARE(original.values(1), rowOf(2));
        QCOMPARE(original.values(2), rowOf(5));
        QCOMPARE(copy.size(), 3);
        QCOMPARE(copy.values(0), rowOf(3));
        QCOMPARE(copy.values(1), rowOf(2));
        QCOMPARE(copy.values(2), rowOf(4));
    }

    // Rows are found by their packed bytes; small blocks put rows at the
    // end of one.
    void findsTheFirstRowHoldingValues_data()
    {
        QTest::addColumn<RowValues>("wanted");
        QTest::addColumn<int>("index");

        QTest::newRow("the first of twins") << RowValues{QByteArray("AB"), QByteArray("C"), std::nullopt} << 2;
        QTest::newRow("no bytes is not null") << RowValues{QByteArray("AB"), QByteArray("C"), QByteArray("")} << 1;
        QTest::newRow("the same bytes split otherwise")
            << RowValues{QByteArray("A"), QByteArray("BC"), std::nullopt} << 0;
        QTest::newRow("a value one byte longer than the twins'")
            << RowValues{QByteArray("AB"), QByteArray("CD"), std::nullopt} << 4;
        QTest::newRow("none") << RowValues{QByteArray("AB"), QByteArray("C"), QByteArray("x")} << -1;
        QTest::newRow("fewer values") << RowValues{QByteArray("AB"), QByteArray("C")} << -1;
    }

    void findsTheFirstRowHoldingValues()
    {
        QFETCH(RowValues, wanted);
        QFETCH(int, index);

        PackedRows rows(3, 8);
        rows.append({QByteArray("A"), QByteArray("BC"), std::nullopt});
        rows.append({QByteArray("AB"), QByteArray("C"), QByteArray("")});
        rows.append({QByteArray("AB"), QByteArray("C"), std::nullopt});
        rows.append({QByteArray("AB"), QByteArray("C"), std::nullopt});
        rows.append({QByteArray("AB"), QByteArray("CD"), std::nullopt});

        QCOMPARE(rows.indexOf(wanted), index);
    }

    // A row of another width would be read back with the wrong columns.
    void aRowOfAnotherWidthIsRefused()
    {
        PackedRows rows(3);
        rows.append(rowOf(1));

        QVERIFY_THROWS_EXCEPTION(DravikError, rows.append({QByteArray("a"), QByteArray("b")}));
        QVERIFY_THROWS_EXCEPTION(DravikError, rows.replace(0, {}));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.values(0), rowOf(1));
    }
};

QTEST_GUILESS_MAIN(PackedRowsTest)
#include "tst_packed_rows.moc"
