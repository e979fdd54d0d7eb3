// How the connection's settings shape what the grid shows: the character set
// (with none, Big5 as code page 950 has it, the code page of the window's
// own texts) and the trimming of fixed-length values; what the grid lets be
// typed in that character set, and what is stored.

#include "data/TClientDataSet.h"
#include "data_aware/TField.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_db_controls/DataControlFixture.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "support/TrackDatabase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace dravik;
using dravik::testing::ModalWatch;
using dravik::testing::TrackDatabase;

namespace {

// Shows `form` with the focus in its grid, as the user starts.
bool showWithTheGridFocused(TFormDravik &form)
{
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    form.bsSkinDBGrid1->setFocus();
    return true;
}

// Each character as a key of its own; one no key names as the text of a
// key an input method gives.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar letter : text) {
        if (letter.unicode() < 0x80)
            QTest::keyClick(window, char(letter.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
}

} // namespace

class TrackWindowEncodingTest : public QObject {
    Q_OBJECT

private slots:
    void valuesShowAndAreTypedInTheConnectionsCharacterSet_data()
    {
        QTest::addColumn<QByteArray>("serverCharSet");
        QTest::addColumn<QString>("text");     // two characters
        QTest::addColumn<QByteArray>("bytes"); // the same in that character set
        QTest::newRow("none: Big5") << QByteArray() << QStringLiteral("發票") << QByteArray("\xB5\x6F\xB2\xBC");
        // Codes other Big5 tables read otherwise.
        QTest::newRow("none: hyphenation point and euro sign")
            << QByteArray() << QStringLiteral("\u2027€") << QByteArray("\xA1\x45\xA3\xE1");
        QTest::newRow("none: full-width tilde and dark shade")
            << QByteArray() << QStringLiteral("\uFF5E\u2593") << QByteArray("\xA1\xE3\xF9\xFE");
        QTest::newRow("UTF8") << QByteArray("UTF8") << QStringLiteral("發票") << QByteArray("\xE7\x99\xBC\xE7\xA5\xA8");
        QTest::newRow("UTF8: hyphenation point and euro sign")
            << QByteArray("UTF8") << QStringLiteral("\u2027€") << QByteArray("\xE2\x80\xA7\xE2\x82\xAC");
    }

    void valuesShowAndAreTypedInTheConnectionsCharacterSet()
    {
        QFETCH(QByteArray, serverCharSet);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        TRACK_DATABASE(database, QStringLiteral("track-encoding"), "CHAR", serverCharSet);
        database.run("insert into INV_WORD (YY, MM, INV_WORD, INV_USE) values ('114', '01', 'AB', ?)", {bytes});
        const QString reversed = QString(text.back()) + text.front();

        {
            TFormDravik window(nullptr);
            TClientDataSet *cache = window.CDS_Dravik;
            TField *use = cache->findField(QStringLiteral("INV_USE"));
            QCOMPARE(cache->displayText(0, use).trimmed(), text);

            cache->setFieldText(use, reversed);
            cache->post();
            const QByteArray typed = database.rows("select INV_USE from INV_WORD").first().first().trimmed();
            QCOMPARE(typed, bytes.mid(bytes.size() / 2) + bytes.left(bytes.size() / 2));
        }

        // What the window stored, it reads back as typed.
        TFormDravik window(nullptr);
        TClientDataSet *cache = window.CDS_Dravik;
        QCOMPARE(cache->displayText(0, cache->findField(QStringLiteral("INV_USE"))).trimmed(), reversed);
    }

    // A track typed into the grid over a connection without a character
    // set: only a to z are upper-cased, and a character code page 950 lacks
    // never gets into the cell.
    void aTrackIsStoredAsCodePage950HoldsIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted"); // then, into the shown cell editor
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown"); // by the next window

        QTest::newRow("letters in capitals") << "ab"
                                             << "" << QByteArray("AB") << "AB";
        QTest::newRow("a full-width letter as typed") << "\uFF41"
                                                      << "" << QByteArray("\xA2\xE9") << "\uFF41";
        QTest::newRow("the euro sign") << "€"
                                       << "" << QByteArray("\xA3\xE1") << "€";
        QTest::newRow("the hyphenation point") << "\u2027"
                                               << "" << QByteArray("\xA1\x45") << "\u2027";
        QTest::newRow("a letter code page 950 lacks is refused") << "éa"
                                                                 << "" << QByteArray("A") << "A";
        QTest::newRow("a paste stops at a letter code page 950 lacks") << ""
                                                                       << "aé" << QByteArray("A") << "A";
    }

    void aTrackIsStoredAsCodePage950HoldsIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        TRACK_DATABASE(database, QStringLiteral("track-typed"));
        const QByteArray where = "from INV_WORD where YY = '115'";

        {
            TFormDravik form(nullptr);
            QVERIFY(showWithTheGridFocused(form));
            QWindow *window = form.windowHandle();
            const ModalWatch noBox;
            QTest::keyClick(window, Qt::Key_Down); // the first row of the empty table
            typeText(window, QStringLiteral("115\r01\r"));
            typeText(window, typed);
            if (!pasted.isEmpty()) {
                QGuiApplication::clipboard()->setText(pasted);
                QTest::keyClick(window, Qt::Key_F2);
                QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
            }
            QTest::keyClick(window, Qt::Key_Return);
            QCOMPARE(noBox.texts, QStringList());
            QCOMPARE(database.rows("select INV_WORD " + where), (QList<QByteArrayList>{{stored.leftJustified(2)}}));
        }

        TFormDravik form(nullptr);
        TClientDataSet *cache = form.CDS_Dravik;
        QCOMPARE(cache->displayText(0, cache->findField(QStringLiteral("INV_WORD"))).trimmed(), shown);
    }

    // A UTF8 column of four characters holds up to sixteen bytes, while the
    // grid counts the field's size, 4, in bytes: a stored value past that
    // can still be shortened, and saved as the server takes it.
    void aValueLongerThanTheFieldsBytesIsShortenedAndSaved()
    {
        TRACK_DATABASE(database, QStringLiteral("track-long"), "CHAR", "UTF8", false, "UTF8");
        database.run("insert into INV_WORD (YY, MM, INV_WORD) values (?, '01', 'AB')",
                     {QStringLiteral("年度年度").toUtf8()});

        TFormDravik form(nullptr);
        QVERIFY(showWithTheGridFocused(form));
        QWindow *window = form.windowHandle();
        const ModalWatch noBox;
        QTest::keyClick(window, Qt::Key_F2);
        QTest::keyClick(window, Qt::Key_Home);
        QTest::keyClick(window, Qt::Key_Delete);
        QTest::keyClick(window, Qt::Key_Delete);
        QTest::keyClick(window, Qt::Key_Down); // leaving the row saves it
        QCOMPARE(noBox.texts, QStringList());
        QCOMPARE(database.rows("select YY from INV_WORD").first().first().trimmed(), QStringLiteral("年度").toUtf8());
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
        TRACK_DATABASE(database, QStringLiteral("track-trim"), "CHAR", QByteArray(), trimChar);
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
