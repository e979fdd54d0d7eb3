// How the connection's settings shape what the grid shows: the character set
// (with none, Big5, the code page of the window's own texts) and the
// trimming of fixed-length values.

#include "data/TClientDataSet.h"
#include "data_aware/TField.h"
#include "invoice_track/FrmDravik.h"
#include "support/TrackDatabase.h"

#include <QTest>

using namespace dravik;
using dravik::testing::TrackDatabase;

class TrackWindowEncodingTest : public QObject {
    Q_OBJECT

private slots:
    void valuesShowAndAreTypedInTheConnectionsCharacterSet_data()
    {
        QTest::addColumn<QByteArray>("serverCharSet");
        QTest::addColumn<QByteArray>("bytes"); // 發票 in that character set
        QTest::newRow("none: Big5") << QByteArray() << QByteArray("\xB5\x6F\xB2\xBC");
        QTest::newRow("UTF8") << QByteArray("UTF8") << QByteArray("\xE7\x99\xBC\xE7\xA5\xA8");
    }

    void valuesShowAndAreTypedInTheConnectionsCharacterSet()
    {
        QFETCH(QByteArray, serverCharSet);
        QFETCH(QByteArray, bytes);
        TrackDatabase database(QStringLiteral("track-encoding"), "CHAR", serverCharSet);
        database.run("insert into INV_WORD (YY, MM, INV_WORD, INV_USE) values ('114', '01', 'AB', ?)", {bytes});

        TFormDravik window(nullptr);
        TClientDataSet *cache = window.CDS_Dravik;
        TField *use = cache->findField(QStringLiteral("INV_USE"));
        QCOMPARE(cache->displayText(0, use).trimmed(), QStringLiteral("發票"));

        cache->setFieldText(use, QStringLiteral("票發"));
        cache->post();
        const QByteArray typed = database.rows("select INV_USE from INV_WORD").first().first().trimmed();
        QCOMPARE(typed, bytes.mid(bytes.size() / 2) + bytes.left(bytes.size() / 2));
    }

    void trimCharDropsThePaddingAndTheRowIsStillFound_data()
    {
        QTest::addColumn<bool>("trimChar");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Trim Char False") << false << QStringLiteral("US        ");
        QTest::newRow("Trim Char True") << true << QStringLiteral("US");
    }

    void trimCharDropsThePaddingAndTheRowIsStillFound()
    {
        QFETCH(bool, trimChar);
        QFETCH(QString, shown);
        TrackDatabase database(QStringLiteral("track-trim"), "CHAR", {}, trimChar);
        database.run("insert into INV_WORD (YY, MM, INV_WORD, INV_USE) values ('114', '01', 'AB', 'US')");

        TFormDravik window(nullptr);
        TClientDataSet *cache = window.CDS_Dravik;
        QCOMPARE(cache->displayText(0, cache->findField(QStringLiteral("INV_USE"))), shown);
        cache->setFieldText(cache->findField(QStringLiteral("MM")), QStringLiteral("02"));
        cache->post();
        QCOMPARE(database.rows("select MM, INV_USE from INV_WORD"), (QList<QByteArrayList>{{"02", "US        "}}));
    }
};

QTEST_MAIN(TrackWindowEncodingTest)
#include "tst_track_window_encoding.moc"
