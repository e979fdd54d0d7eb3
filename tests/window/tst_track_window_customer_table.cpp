// The invoice track window over a table its customer made their own way with
// isql: triggers that change what is stored, a rule that closes past months
// created while the window is open, databases in a character set of their
// own. The window shows what the table stored and honours the table's rules
// as they stand when each change is sent.

#include "data/TClientDataSet.h"
#include "data_aware/TField.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_db_controls/DataControlFixture.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"
#include "support/TrackDatabase.h"

#include <QTest>

using namespace dravik;
using dravik::testing::ModalWatch;
using dravik::testing::TrackDatabase;

namespace {

using Rows = QList<QByteArrayList>;

const QByteArray padTheMonth = "set term ^;\n"
                               "create trigger PAD_MONTH for INV_WORD active before insert or update position 0 as\n"
                               "begin\n"
                               "  new.MM = lpad(trim(new.MM), 2, '0');\n"
                               "end^\n"
                               "set term ;^\n";

const QString monthClosed = QStringLiteral("本月已關帳");

// The exception and the trigger that close every month before 114: no row
// of them is added, changed or deleted any more. `message` in the bytes of
// isql's character set.
QByteArray closeMonthsBefore114(const QByteArray &message)
{
    return "create exception E_LOCKED '" + message +
        "';\n"
        "set term ^;\n"
        "create trigger LOCK_MONTH for INV_WORD active before insert or update or delete position 1 as\n"
        "begin\n"
        "  if ((not deleting and new.YY < '114') or (not inserting and old.YY < '114')) then\n"
        "    exception E_LOCKED;\n"
        "end^\n"
        "set term ;^\n";
}

} // namespace

class TrackWindowCustomerTableTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        m_form.reset();
        m_database.reset();
    }

    // A trigger pads the month as it is stored: the grid shows what the
    // table holds after an insert and after each of two edits in a row, and
    // each edit finds the row as stored. With "Trim Char" the row given back
    // is trimmed as the rows read are, so a year cell holds no padding the
    // next key typed would run into.
    void aTriggerThatChangesTheRowIsShownAsStored_data()
    {
        QTest::addColumn<QByteArray>("columnType");
        QTest::addColumn<bool>("trimChar");
        QTest::newRow("CHAR") << QByteArray("CHAR") << false;
        QTest::newRow("CHAR, Trim Char") << QByteArray("CHAR") << true;
        QTest::newRow("VARCHAR") << QByteArray("VARCHAR") << false;
    }
    void aTriggerThatChangesTheRowIsShownAsStored()
    {
        QFETCH(QByteArray, columnType);
        QFETCH(bool, trimChar);
        m_database =
            std::make_unique<TrackDatabase>(QStringLiteral("customer-pad"), columnType, QByteArray(), trimChar);
        m_database->isql(padTheMonth);
        const bool padded = columnType == "CHAR";
        const QByteArray yearAsRead = padded && !trimChar ? "114 " : "114";
        openWindow();

        cache()->append();
        type("YY", "114");
        type("MM", "7");
        type("INV_WORD", "ab");
        QCOMPARE(post(), QStringList());
        QCOMPARE(shownRows(), (QList<QStringList>{{"114", "07", "AB"}}));
        QCOMPARE(cache()->fieldValue(field("YY")).value_or("(null)"), yearAsRead);

        type("MM", "8");
        QCOMPARE(post(), QStringList());
        QCOMPARE(shownRows(), (QList<QStringList>{{"114", "08", "AB"}}));
        QCOMPARE(cache()->fieldValue(field("YY")).value_or("(null)"), yearAsRead);
        type("INV_WORD", "cd");
        QCOMPARE(post(), QStringList());
        QCOMPARE(shownRows(), (QList<QStringList>{{"114", "08", "CD"}}));

        const QByteArray year = padded ? "114 " : "114";
        QCOMPARE(m_database->rows("select YY, MM, INV_WORD from INV_WORD"), (Rows{{year, "08", "CD"}}));
        // The year cell takes a fourth digit after the save.
        type("YY", "1145");
        QCOMPARE(post(), QStringList());
        QCOMPARE(m_database->rows("select YY from INV_WORD"), (Rows{{"1145"}}));
    }

    // After a save of each kind, the customer closes the months before 114
    // with a trigger while the window stays open; the next save of the same
    // kind into a closed month is refused with the exception's own text,
    // readable in the character set of the database, and the row stays as
    // typed. The private server must have the character sets for this.
    void aRuleMadeWhileTheWindowIsOpenHolds_data()
    {
        QTest::addColumn<QByteArray>("characterSet");
        QTest::addColumn<QString>("action");
        for (const char *set : {"", "BIG_5", "UTF8"}) {
            for (const char *action : {"insert", "edit", "delete"})
                QTest::addRow("%s, %s", *set ? set : "no character set", action)
                    << QByteArray(set) << QString::fromLatin1(action);
        }
    }
    void aRuleMadeWhileTheWindowIsOpenHolds()
    {
        QFETCH(QByteArray, characterSet);
        QFETCH(QString, action);
        m_database =
            std::make_unique<TrackDatabase>(QStringLiteral("customer-lock"), "CHAR", characterSet, false, characterSet);
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values ('113', '05', 'AB')");
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values ('114', '01', 'CD')");
        openWindow();

        // The same statement once into an open month, before the rule.
        const auto act = [&](int row, const char *yy, const char *mm, const char *track) {
            if (action == QLatin1String("insert")) {
                cache()->append();
                type("YY", yy);
                type("MM", mm);
                type("INV_WORD", track);
                return post();
            }
            cache()->setRecNo(row);
            if (action == QLatin1String("edit")) {
                type("INV_WORD", track);
                return post();
            }
            const ModalWatch boxes;
            m_form->bsSkinDBNavigator1->button(NavigatorButton::Delete)->click();
            return boxes.texts.mid(1);
        };
        QCOMPARE(act(1, "114", "02", "EF"), QStringList());
        const Rows before = m_database->rows();

        // Typed in a UTF-8 terminal; without a character set isql passes
        // the bytes on as they are.
        m_database->isql(closeMonthsBefore114(monthClosed.toUtf8()), characterSet.isEmpty() ? "" : "UTF8");
        const QStringList shown = act(0, "113", "06", "GH");

        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(monthClosed), qPrintable(shown.first()));
        QCOMPARE(m_database->rows(), before);
        if (action == QLatin1String("insert")) {
            QCOMPARE(cache()->state(), DataState::Insert);
            QCOMPARE(cache()->displayText(cache()->recNo(), field("INV_WORD")), QStringLiteral("GH"));
        } else if (action == QLatin1String("edit")) {
            QCOMPARE(cache()->state(), DataState::Edit);
            QCOMPARE(cache()->displayText(cache()->recNo(), field("INV_WORD")), QStringLiteral("GH"));
        } else {
            QCOMPARE(cache()->recordCount(), int(before.size()));
        }
    }

    // Without a character set the server quotes a value as its writer
    // stored it: refused by a unique index of the customer's on other
    // columns, the server's message quotes the clerk's Big5 track, which
    // is no UTF-8 and reads as this system's code page 950.
    void aMessageQuotingTheClerksTextWithoutACharacterSet()
    {
        m_database = std::make_unique<TrackDatabase>(QStringLiteral("customer-quote"));
        m_database->isql("create unique index YEAR_TRACK on INV_WORD (YY, INV_WORD);");
        m_database->run("insert into INV_WORD (YY, MM, INV_WORD) values ('1999', '02', ?)", {QByteArray("\xA5\xBB")});
        openWindow();
        cache()->append();
        type("YY", "1999");
        type("MM", "01");
        type("INV_WORD", "本");
        const QStringList shown = post();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QStringLiteral("'本'")), qPrintable(shown.first()));
        QCOMPARE(cache()->state(), DataState::Insert);
    }

private:
    void openWindow()
    {
        m_form = std::make_unique<TFormDravik>(nullptr);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    TClientDataSet *cache() const { return m_form->CDS_Dravik; }
    TField *field(const char *name) const { return cache()->findField(QLatin1String(name)); }
    void type(const char *fieldName, const char *text)
    {
        cache()->setFieldText(field(fieldName), QString::fromUtf8(text));
    }
    // Posts through the navigator; the texts of the boxes that came up.
    QStringList post()
    {
        const ModalWatch boxes;
        m_form->bsSkinDBNavigator1->button(NavigatorButton::Post)->click();
        return boxes.texts;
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

    std::unique_ptr<TrackDatabase> m_database;
    std::unique_ptr<TFormDravik> m_form;
};

QTEST_MAIN(TrackWindowCustomerTableTest)
#include "tst_track_window_customer_table.moc"
