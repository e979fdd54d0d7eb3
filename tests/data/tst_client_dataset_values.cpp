// The record cache keeps the bytes it read: only what the user changes is
// converted from text, through the connection's character set.

#include "ClientDataSetFixture.h"

#include <QTest>

using namespace dravik;
using namespace dravik::testing;

// QTest keeps the values of a data column by their meta type, so FieldValue needs this before the
// tables below can hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(dravik::FieldValue)

class ClientDataSetValuesTest : public QObject {
    Q_OBJECT

private slots:
    // A row written by another program keeps its other columns byte for
    // byte, so the server still finds it by its values as read.
    void carriedColumnsKeepTheirBytes()
    {
        CacheFixture fixture;
        const RowValues asRead = trackTable().rows.first();

        fixture.run({"type YY 2026", "post"});

        const RowChange &sent = fixture.provider->sends.last().first();
        QCOMPARE(sent.kind, RowChange::Kind::Modified);
        QCOMPARE(sent.original, asRead);
        // The whole row is compared, not just the typed column: 2026 lands in column 0, and a
        // neighbour whose bytes had been converted to text and back differently would fail here.
        RowValues expected = asRead;
        expected[0] = QByteArray("2026");
        QCOMPARE(sent.current, expected);
        QCOMPARE(fixture.text(0, "INV_USE"), QStringLiteral("發票"));
        // The trailing space belongs to the text shown, so reading a field must not trim it.
        QCOMPARE(fixture.text(0, "USE_KEY"), QStringLiteral("1 "));
    }

    // The text a field shows, typed again, leaves its bytes alone, also
    // where converting the text back would not give them.
    void retypedTextKeepsTheBytes_data()
    {
        QTest::addColumn<FieldValue>("stored");

        QTest::newRow("Big5") << bytes("\xB5\x6F\xB2\xBC");
        // 0xFF starts no Big5 character, so decoding loses it. The literal is split because
        // "\xFFA" would be read as a single hexadecimal escape.
        QTest::newRow("not valid Big5") << bytes("\xFF"
                                                 "A");
        // Ten bytes, eight of them blanks: typing the shown text again must not shorten the value
        // to "AB".
        QTest::newRow("CHAR padding") << bytes("AB        ");
        // A null field has to stay null and not turn into a value of no bytes.
        QTest::newRow("null") << FieldValue();
    }

    // The same text is typed twice, once over the untouched value and once after another text has
    // taken its place. Both times the field must end with the stored bytes, and posting must then
    // find nothing to send.
    void retypedTextKeepsTheBytes()
    {
        QFETCH(FieldValue, stored);

        TableRows table = trackTable();
        // Column 4 is the one read as INV_USE below. It is replaced before the fixture is built,
        // so the stored bytes count as read and not as a change.
        table.rows[0][4] = stored;
        CacheFixture fixture(table);
        TField *carried = fixture.field("INV_USE");
        const QString shown = fixture.text(0, "INV_USE");

        fixture.cache->setFieldText(carried, shown);
        QCOMPARE(fixture.cache->fieldValue(carried), stored);
        QVERIFY(!fixture.cache->modified());

        // After "X" the field no longer holds the original bytes. Converting the shown text could
        // not restore 0xFF, so the cache has to go back to the value as read.
        fixture.cache->setFieldText(carried, QStringLiteral("X"));
        fixture.cache->setFieldText(carried, shown);
        QCOMPARE(fixture.cache->fieldValue(carried), stored);

        fixture.run("post");
        QVERIFY(fixture.provider->sends.isEmpty());
        QCOMPARE(fixture.cache->changeCount(), 0);
    }

    // The same two characters make four bytes under NONE (B5 6F B2 BC) and six under UTF8 (three
    // each), so a row fails if the connection's set is ignored. NONE is expected to give Big5
    // bytes.
    void typedTextBecomesBytesOfTheCharacterSet_data()
    {
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<QString>("text");
        QTest::addColumn<FieldValue>("value");

        QTest::newRow("NONE") << QByteArray("NONE") << QStringLiteral("發票") << bytes("\xB5\x6F\xB2\xBC");
        QTest::newRow("UTF8") << QByteArray("UTF8") << QStringLiteral("發票") << bytes("\xE7\x99\xBC\xE7\xA5\xA8");
        QTest::newRow("WIN1252") << QByteArray("WIN1252") << QStringLiteral("café") << bytes("caf\xE9");
        QTest::newRow("empty text is null") << QByteArray("NONE") << QString() << FieldValue();
    }

    // Checks both directions: the text typed must reach the provider as the expected bytes, and
    // the field must show the same text again after the post.
    void typedTextBecomesBytesOfTheCharacterSet()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QString, text);
        QFETCH(FieldValue, value);

        CacheFixture fixture;
        // The codec is exchanged before anything is typed, so the conversion uses the set under
        // test.
        fixture.cache->setTextCodec(TextCodec(characterSet));
        // The last row is edited, which is the row with index 2 read back at the end.
        fixture.run({"last", "edit"});
        TField *carried = fixture.field("INV_USE");

        fixture.cache->setFieldText(carried, text);
        fixture.run("post");

        QCOMPARE(fixture.provider->sends.last().first().current.at(4), value);
        QCOMPARE(fixture.text(2, "INV_USE"), text);
    }

    // A field's size counts bytes of the connection's character set, and
    // a character the set lacks fits nowhere, so the grid lets nothing be
    // typed that the column would not hold as typed.
    void fieldsHoldTheirSizeInBytes_data()
    {
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");

        // Two characters of two bytes fill the four bytes exactly. The next row adds one letter,
        // making five, and is refused.
        QTest::newRow("NONE: two Chinese characters fill four bytes") << QByteArray("NONE") << "YY"
                                                                      << "年度" << true;
        QTest::newRow("NONE: one more letter is too many") << QByteArray("NONE") << "YY"
                                                           << "年度X" << false;
        QTest::newRow("NONE: one Chinese character, two letters' room") << QByteArray("NONE") << "MM"
                                                                        << "月" << true;
        QTest::newRow("NONE: a letter beside it does not fit") << QByteArray("NONE") << "MM"
                                                               << "月1" << false;
        QTest::newRow("NONE: letters count one each") << QByteArray("NONE") << "INV_USE"
                                                      << "0123456789" << true;
        QTest::newRow("NONE: eleven letters in ten") << QByteArray("NONE") << "INV_USE"
                                                     << "01234567890" << false;
        // Two characters of three bytes make six, over the limit of four, while one of them and a
        // letter make 3 + 1 = 4 and just fit.
        QTest::newRow("UTF8: a Chinese character takes three") << QByteArray("UTF8") << "YY"
                                                               << "年度" << false;
        QTest::newRow("UTF8: one of them and a letter") << QByteArray("UTF8") << "YY"
                                                        << "年X" << true;
        // Four characters would be well within the ten bytes, so the refusal can only come from
        // the "é" that the set lacks.
        QTest::newRow("NONE: a letter code page 950 lacks") << QByteArray("NONE") << "INV_USE"
                                                            << "café" << false;
        QTest::newRow("NONE: the euro sign code page 950 has") << QByteArray("NONE") << "MM"
                                                               << "€" << true;
        QTest::newRow("UTF8: a Latin letter") << QByteArray("UTF8") << "INV_USE"
                                              << "café" << true;
        QTest::newRow("empty text") << QByteArray("NONE") << "MM"
                                    << "" << true;
    }

    // Only asks whether the text would fit; no field is edited and nothing is posted.
    void fieldsHoldTheirSizeInBytes()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QString, fieldName);
        QFETCH(QString, text);
        QFETCH(bool, fits);

        CacheFixture fixture;
        fixture.cache->setTextCodec(TextCodec(characterSet));

        QCOMPARE(fixture.cache->fitsField(fixture.field(fieldName), text), fits);
    }
};

QTEST_MAIN(ClientDataSetValuesTest)
#include "tst_client_dataset_values.moc"
