// Bytes of a connection's character set to text and back.

#include "data/TextCodec.h"
#include "errors/Errors.h"

#include <QTest>

using namespace dravik;

class TextCodecTest : public QObject {
    Q_OBJECT

private slots:
    void convertsBothWays_data()
    {
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        const QString invoice = QStringLiteral("發票");
        QTest::newRow("NONE is Big5") << QByteArray("NONE") << QByteArray("\xB5\x6F\xB2\xBC") << invoice;
        QTest::newRow("no character set is Big5") << QByteArray() << QByteArray("\xB5\x6F\xB2\xBC") << invoice;
        QTest::newRow("Big5 with ASCII") << QByteArray("NONE") << QByteArray("AB \xA6\x72") << QStringLiteral("AB 字");
        QTest::newRow("UTF8") << QByteArray("UTF8") << QByteArray("\xE7\x99\xBC\xE7\xA5\xA8") << invoice;
        QTest::newRow("names in any case") << QByteArray("utf8") << QByteArray("\xE7\x99\xBC\xE7\xA5\xA8") << invoice;
        QTest::newRow("WIN1252") << QByteArray("WIN1252") << QByteArray("caf\xE9 \x80") << QStringLiteral("café €");
        QTest::newRow("ISO8859_1") << QByteArray("ISO8859_1") << QByteArray("caf\xE9") << QStringLiteral("café");
        QTest::newRow("BIG_5") << QByteArray("BIG_5") << QByteArray("\xB5\x6F\xB2\xBC") << invoice;
        QTest::newRow("DOS437") << QByteArray("DOS437") << QByteArray("\x82") << QStringLiteral("é");
        QTest::newRow("a name the converters share") << QByteArray("KOI8R") << QByteArray("\xC4\xC1") << QStringLiteral("да");
        QTest::newRow("empty") << QByteArray("NONE") << QByteArray("") << QString();
        QTest::newRow("long text") << QByteArray("NONE") << QByteArray("\xB5\x6F\xB2\xBC").repeated(500)
                                   << invoice.repeated(500);
    }

    void convertsBothWays()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);

        const TextCodec codec(characterSet);

        QCOMPARE(codec.toText(bytes), text);
        QCOMPARE(codec.fromText(text), bytes);
    }

    void unknownCharacterSetIsAnError()
    {
        try {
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

        QTest::newRow("invalid Big5 lead byte") << QByteArray("NONE") << QByteArray("\xFF" "A") << QStringLiteral("\uFFFDA");
        QTest::newRow("Big5 cut in half") << QByteArray("NONE") << QByteArray("A\xB5") << QStringLiteral("A\uFFFD");
        QTest::newRow("invalid UTF8") << QByteArray("UTF8") << QByteArray("a\xFF" "b") << QStringLiteral("a\uFFFDb");
    }

    void bytesOutsideTheCharacterSetShowAsReplacement()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);

        QCOMPARE(TextCodec(characterSet).toText(bytes), text);
    }

    void charactersOutsideTheCharacterSetBecomeQuestionMarks_data()
    {
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("Chinese in WIN1252") << QByteArray("WIN1252") << QStringLiteral("a發b") << QByteArray("a?b");
        QTest::newRow("outside the basic plane in Big5") << QByteArray("NONE") << QStringLiteral("\U0001F600x")
                                                          << QByteArray("?x");
    }

    void charactersOutsideTheCharacterSetBecomeQuestionMarks()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);

        QCOMPARE(TextCodec(characterSet).fromText(text), bytes);
    }
};

QTEST_GUILESS_MAIN(TextCodecTest)
#include "tst_text_codec.moc"
