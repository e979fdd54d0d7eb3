// Bytes of a connection's character set to text and back.

#include "data/TextCodec.h"
#include "errors/Errors.h"

#include <QTest>

using namespace dravik;

// Conversion between a connection's bytes and text is checked through TextCodec, built from a
// character set name. The tables cover four rules in turn: what converts both ways without loss,
// what unreadable bytes show as, what characters without bytes are written as, and what holds()
// says beforehand. Broken bytes become U+FFFD and unwritable characters become a question mark, so
// neither case throws; only an unknown character set name does. Every row builds its own codec, so
// no state passes between rows.
class TextCodecTest : public QObject {
    Q_OBJECT

private slots:
    // A row belongs here only if its text gives back exactly the same bytes; lossy cases go in the
    // tables further down.
    void convertsBothWays_data()
    {
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        const QString invoice = QStringLiteral("發票");
        // Two bytes a character: B5 6F is 發 and B2 BC is 票.
        QTest::newRow("NONE is Big5") << QByteArray("NONE") << QByteArray("\xB5\x6F\xB2\xBC") << invoice;
        QTest::newRow("no character set is Big5") << QByteArray() << QByteArray("\xB5\x6F\xB2\xBC") << invoice;
        QTest::newRow("Big5 with ASCII") << QByteArray("NONE") << QByteArray("AB \xA6\x72") << QStringLiteral("AB 字");
        // Where code page 950 reads a code otherwise than other Big5 tables.
        QTest::newRow("NONE: 0xA145 is the hyphenation point")
            << QByteArray("NONE") << QByteArray("\xA1\x45") << QStringLiteral("\u2027");
        QTest::newRow("NONE: 0xA3E1 is the euro sign")
            << QByteArray("NONE") << QByteArray("\xA3\xE1") << QStringLiteral("€");
        QTest::newRow("NONE: 0xA1E3 is the full-width tilde")
            << QByteArray("NONE") << QByteArray("\xA1\xE3") << QStringLiteral("\uFF5E");
        QTest::newRow("NONE: 0xF9FE is the dark shade")
            << QByteArray("NONE") << QByteArray("\xF9\xFE") << QStringLiteral("\u2593");
        // A lone FF counts as a readable character in the private use area, not as a broken byte,
        // and so survives the way back.
        QTest::newRow("NONE: 0xFF is a character of its own")
            << QByteArray("NONE") << QByteArray("A\xFF") << QStringLiteral("A\uF8F8");
        // The length 5 is given because a QByteArray made from a plain literal would end at the
        // NUL, leaving only the first character.
        QTest::newRow("NONE: NUL between characters") << QByteArray("NONE") << QByteArray("\xB5\x6F\0\xB2\xBC", 5)
                                                      << QStringLiteral("發") + QChar(u'\0') + QStringLiteral("票");
        QTest::newRow("BIG_5 is the same code page")
            << QByteArray("BIG_5") << QByteArray("\xA3\xE1\xA1\x45") << QStringLiteral("€\u2027");
        QTest::newRow("UTF8") << QByteArray("UTF8") << QByteArray("\xE7\x99\xBC\xE7\xA5\xA8") << invoice;
        QTest::newRow("names in any case") << QByteArray("utf8") << QByteArray("\xE7\x99\xBC\xE7\xA5\xA8") << invoice;
        // The mark is kept as U+FEFF; dropping it would lose three bytes on the way back. The
        // literal is split because "a" is a hex digit and would be taken into the escape before
        // it.
        QTest::newRow("UTF8: a leading byte order mark") << QByteArray("UTF8")
                                                         << QByteArray("\xEF\xBB\xBF"
                                                                       "a")
                                                         << QStringLiteral("\uFEFFa");
        QTest::newRow("WIN1252") << QByteArray("WIN1252") << QByteArray("caf\xE9 \x80") << QStringLiteral("café €");
        QTest::newRow("ISO8859_1") << QByteArray("ISO8859_1") << QByteArray("caf\xE9") << QStringLiteral("café");
        QTest::newRow("BIG_5") << QByteArray("BIG_5") << QByteArray("\xB5\x6F\xB2\xBC") << invoice;
        QTest::newRow("DOS437") << QByteArray("DOS437") << QByteArray("\x82") << QStringLiteral("é");
        QTest::newRow("a name the converters share")
            << QByteArray("KOI8R") << QByteArray("\xC4\xC1") << QStringLiteral("да");
        // Qt compares a null and an empty string as equal, so either result passes.
        QTest::newRow("empty") << QByteArray("NONE") << QByteArray("") << QString();
        // 2000 bytes to 1000 characters and back, to show that length does not break a conversion.
        QTest::newRow("long text") << QByteArray("NONE") << QByteArray("\xB5\x6F\xB2\xBC").repeated(500)
                                   << invoice.repeated(500);
    }

    void convertsBothWays()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);

        // One codec serves both directions, so a conversion must leave nothing behind that
        // disturbs the next.
        const TextCodec codec(characterSet);

        QCOMPARE(codec.toText(bytes), text);
        QCOMPARE(codec.fromText(text), bytes);
    }

    void unknownCharacterSetIsAnError()
    {
        try {
            // The name is checked in the constructor, before any text is converted; getting past
            // this line is the failure.
            TextCodec codec("KLINGON");
            QFAIL("an unknown character set was accepted");
        } catch (const DravikError &error) {
            QCOMPARE(error.message(), QStringLiteral("Unsupported character set 'KLINGON'"));
        }
    }

    void bytesOutsideTheCharacterSetShowAsReplacement_data()
    {
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        // Only the lead byte A1 is replaced. 30 cannot be its second byte, so it is read again as
        // the character 0, and A follows.
        QTest::newRow("Big5 lead byte without its second") << QByteArray("NONE")
                                                           << QByteArray("\xA1\x30"
                                                                         "A")
                                                           << QStringLiteral("\uFFFD0A");
        // Here C0 is a possible second byte, so the pair is used up as one code and gives a single
        // replacement.
        QTest::newRow("a Big5 code no character has") << QByteArray("NONE")
                                                      << QByteArray("\xA3\xC0"
                                                                    "A")
                                                      << QStringLiteral("\uFFFDA");
        QTest::newRow("Big5 cut in half") << QByteArray("NONE") << QByteArray("A\xB5") << QStringLiteral("A\uFFFD");
        // The NUL after the lead byte B5 is not swallowed: three bytes give three characters.
        QTest::newRow("Big5 cut in half before a NUL")
            << QByteArray("NONE") << QByteArray("\xB5\0A", 3) << QStringLiteral("\uFFFD") + QChar(u'\0') + u'A';
        QTest::newRow("invalid UTF8") << QByteArray("UTF8")
                                      << QByteArray("a\xFF"
                                                    "b")
                                      << QStringLiteral("a\uFFFDb");
        // E7 99 begins a three-byte character; the two bytes left give one replacement, not two.
        QTest::newRow("UTF8 cut short") << QByteArray("UTF8") << QByteArray("a\xE7\x99") << QStringLiteral("a\uFFFD");
        QTest::newRow("invalid KSC_5601")
            << QByteArray("KSC_5601") << QByteArray("a\xA1\x45") << QStringLiteral("a\uFFFDE");
        QTest::newRow("SJIS_0208 cut in half")
            << QByteArray("SJIS_0208") << QByteArray("a\x82") << QStringLiteral("a\uFFFD");
    }

    void bytesOutsideTheCharacterSetShowAsReplacement()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);

        // Only reading is compared, since U+FFFD no longer tells which bytes it stood for.
        QCOMPARE(TextCodec(characterSet).toText(bytes), text);
    }

    void charactersOutsideTheCharacterSetBecomeQuestionMarks_data()
    {
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("Chinese in WIN1252") << QByteArray("WIN1252") << QStringLiteral("a發b") << QByteArray("a?b");
        QTest::newRow("Chinese in DOS437") << QByteArray("DOS437") << QStringLiteral("a發b") << QByteArray("a?b");
        QTest::newRow("Chinese in KOI8R") << QByteArray("KOI8R") << QStringLiteral("a發b") << QByteArray("a?b");
        QTest::newRow("Chinese in ISO8859_1") << QByteArray("ISO8859_1") << QStringLiteral("a發b") << QByteArray("a?b");
        QTest::newRow("a Latin letter in Big5")
            << QByteArray("NONE") << QStringLiteral("café發") << QByteArray("caf?\xB5\x6F");
        // U+1F600 takes two UTF-16 units in a QString but is one character, so it gives one
        // question mark.
        QTest::newRow("outside the basic plane in Big5")
            << QByteArray("NONE") << QStringLiteral("\U0001F600x") << QByteArray("?x");
        // Reading broken bytes and writing them back loses them: A B5 shows as A and U+FFFD, which
        // is written as "A?".
        QTest::newRow("what broken bytes show in Big5")
            << QByteArray("NONE") << QStringLiteral("A\uFFFD") << QByteArray("A?");
        QTest::newRow("a lone surrogate at the end in UTF8")
            << QByteArray("UTF8") << QStringLiteral("a") + QChar(0xD800) << QByteArray("a?");
    }

    void charactersOutsideTheCharacterSetBecomeQuestionMarks()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);

        const TextCodec codec(characterSet);
        QCOMPARE(codec.fromText(text), bytes);
        // holds() must agree with fromText(): whatever would be written as a question mark is
        // reported as not held.
        QVERIFY(!codec.holds(text));
    }

    void holdsTellsWhetherEveryCharacterHasBytes_data()
    {
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holds");

        QTest::newRow("NONE: Chinese") << QByteArray("NONE") << QStringLiteral("發票字軌") << true;
        QTest::newRow("NONE: the euro sign") << QByteArray("NONE") << QStringLiteral("€") << true;
        QTest::newRow("NONE: a full-width letter") << QByteArray("NONE") << QStringLiteral("\uFF41") << true;
        QTest::newRow("NONE: a Latin letter") << QByteArray("NONE") << QStringLiteral("é") << false;
        // The bullet resembles U+2027, which A1 45 stands for, but is a different character and is
        // not mapped to that code.
        QTest::newRow("NONE: the bullet") << QByteArray("NONE") << QStringLiteral("\u2022") << false;
        // With no characters there is none that lacks bytes, so the answer is true.
        QTest::newRow("NONE: empty") << QByteArray("NONE") << QString() << true;
        QTest::newRow("UTF8: a Latin letter") << QByteArray("UTF8") << QStringLiteral("é") << true;
        // A complete surrogate pair is judged as one character, unlike the lone half above.
        QTest::newRow("UTF8: outside the basic plane") << QByteArray("UTF8") << QStringLiteral("\U0001F600") << true;
        QTest::newRow("WIN1252: a Latin letter") << QByteArray("WIN1252") << QStringLiteral("é") << true;
        // One character without bytes is enough for false, even though "a" has one.
        QTest::newRow("WIN1252: Chinese") << QByteArray("WIN1252") << QStringLiteral("a發") << false;
    }

    void holdsTellsWhetherEveryCharacterHasBytes()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QString, text);
        QFETCH(bool, holds);

        QCOMPARE(TextCodec(characterSet).holds(text), holds);
    }
};

// Runs without a GUI, on QCoreApplication. The moc output is included after it because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TextCodecTest)
#include "tst_text_codec.moc"
