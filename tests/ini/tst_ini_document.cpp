/*
 * Checks what IniDocument makes of small settings texts, in two data-driven tests. One looks up a
 * single key through value(); the other reads a section as a whole through hasSection() and
 * section(), where order and spelling count as well. Qt Test pairs each test with the function of
 * the same name ending in _data and runs it once per row. Each row brings its own text, so no file
 * is read and no row depends on another.
 */
#include "ini/IniDocument.h"

#include <QTest>

using dravik::IniDocument;

// Lets a list of entries be a column of section_data() and be fetched again in section().
Q_DECLARE_METATYPE(QList<IniDocument::Entry>)

namespace {

// What value() returns for a key the document does not have.
const QString absent = QStringLiteral("<absent>");

} // namespace

class TestIniDocument : public QObject {
    Q_OBJECT

private slots:
    void value_data()
    {
        // The text column needs an explicit QByteArray in each row, because a bare literal
        // streamed into a row becomes a QString and the types of column and value must agree.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QByteArray("[A]\nk=v\n") << "A"
                               << "k"
                               << "v";
        QTest::newRow("no final line end") << QByteArray("[A]\nk=v") << "A"
                                           << "k"
                                           << "v";
        // Case is ignored for the section and for the key, while the value comes back as written.
        QTest::newRow("section name ignores case") << QByteArray("[Norvane]\nDatabase=x\n") << "NORVANE"
                                                   << "database"
                                                   << "x";
        // Blanks go in four places: before the header, inside its brackets, around the key and
        // around the value. "[ Sec One ]" is thus found as "sec one".
        QTest::newRow("names and value trimmed")
            << QByteArray("  [ Sec One ]  \n\t Key  =  some value \t\n") << "sec one"
            << "KEY"
            << "some value";
        // If the mark stayed in the text, the first line would not begin with '[' and k=v would
        // belong to no section. In the literal, the bracket also ends the hex escape; a letter
        // from A to F there would be taken into it.
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A"
                                               << "k"
                                               << "v";
        // The carriage return must not stay on the value, which would then be "v\r" instead of
        // "v".
        QTest::newRow("CRLF line ends") << QByteArray("[A]\r\nk=v\r\nm=w\r\n") << "A"
                                        << "k"
                                        << "v";
        QTest::newRow("CRLF last key") << QByteArray("[A]\r\nk=v\r\nm=w\r\n") << "A"
                                       << "m"
                                       << "w";
        QTest::newRow("BOM with CRLF line ends")
            << QByteArray("\xEF\xBB\xBF[Norvane]\r\nUser_Name=SYSDBA\r\n") << "Norvane"
            << "User_Name"
            << "SYSDBA";
        QTest::newRow("BOM before a comment line") << QByteArray("\xEF\xBB\xBF; settings\r\n[A]\r\nk=v\r\n") << "A"
                                                   << "k"
                                                   << "v";
        // With only a carriage return after the equals sign the value is "", and the key still
        // counts as present: the result is not the absent marker.
        QTest::newRow("CRLF empty value stays empty") << QByteArray("[A]\r\nPassword=\r\nk=v\r\n") << "A"
                                                      << "Password"
                                                      << "";
        QTest::newRow("spaces around equals in a key with spaces")
            << QByteArray("[Norvane]\nTrim Char = True\n") << "Norvane"
            << "trim char"
            << "True";
        QTest::newRow("tabs around equals") << QByteArray("[A]\nk\t=\tv\n") << "A"
                                            << "k"
                                            << "v";
        // The key ends at the first '='. What follows is trimmed at its ends alone, so the blanks
        // around the second '=' remain in "host:/x = y".
        QTest::newRow("spaced value split at first equals") << QByteArray("[A]\nDatabase = host:/x = y \n") << "A"
                                                            << "Database"
                                                            << "host:/x = y";
        QTest::newRow("inner spaces of a value kept") << QByteArray("[A]\nk = a  b\n") << "A"
                                                      << "k"
                                                      << "a  b";
        // Both lines give the key "Trim Char" once trimmed, so the second is a duplicate and False
        // stays.
        QTest::newRow("duplicate key with spaces: first wins")
            << QByteArray("[A]\nTrim Char=False\n Trim Char = True\n") << "A"
            << "Trim Char"
            << "False";
        // Trimming does not touch blanks inside a key: "TrimChar" and "Trim Char" are two keys,
        // and the lookup has to pass over the first.
        QTest::newRow("key spaced differently is another key")
            << QByteArray("[A]\nTrimChar=False\nTrim Char=True\n") << "A"
            << "Trim Char"
            << "True";
        QTest::newRow("word after header ignored")
            << QByteArray("[Interbase] driver settings\nVendorLib=libfbclient.so.2\n") << "Interbase"
            << "VendorLib"
            << "libfbclient.so.2";
        // Only the first '=' separates, so the value is "a=b==c".
        QTest::newRow("value split at first equals") << QByteArray("[A]\nk=a=b==c\n") << "A"
                                                     << "k"
                                                     << "a=b==c";
        QTest::newRow("empty value is present") << QByteArray("[A]\nk=\n") << "A"
                                                << "k"
                                                << "";
        QTest::newRow("key with inner spaces") << QByteArray("[A]\nUser Name = SYSDBA\n") << "A"
                                               << "user name"
                                               << "SYSDBA";
        QTest::newRow("semicolon comment") << QByteArray("[A]\n;k=v\n") << "A"
                                           << "k" << absent;
        // The comment mark is recognised after leading blanks too.
        QTest::newRow("hash comment after blanks") << QByteArray("[A]\n   # k=v\n") << "A"
                                                   << "k" << absent;
        QTest::newRow("comment between keys") << QByteArray("[A]\n; note\nk=v\n") << "A"
                                              << "k"
                                              << "v";
        // A semicolon opens a comment at the start of a line, not inside a value. Cutting there
        // would shorten values that contain one.
        QTest::newRow("comment mark inside value kept") << QByteArray("[A]\nk=v ; not a comment\n") << "A"
                                                        << "k"
                                                        << "v ; not a comment";
        QTest::newRow("quotes kept") << QByteArray("[A]\nk=\"quoted\"\n") << "A"
                                     << "k"
                                     << "\"quoted\"";
        // The doubled backslashes are C++ escapes; the text holds single ones, and the reader must
        // not treat them as escapes of its own.
        QTest::newRow("backslashes kept") << QByteArray("[A]\nDatabase=srv:C:\\data\\db.fdb\n") << "A"
                                          << "Database"
                                          << "srv:C:\\data\\db.fdb";
        // Commas do not split a value, unlike in the ini format of QSettings, which would read a
        // list here.
        QTest::newRow("list-looking value kept") << QByteArray("[A]\nk=a,b, c\n") << "A"
                                                 << "k"
                                                 << "a,b, c";
        QTest::newRow("UTF-8 names and value") << QByteArray("[字軌]\n名稱=發票\n") << "字軌"
                                               << "名稱"
                                               << "發票";
        QTest::newRow("duplicate key: first wins") << QByteArray("[A]\nk=1\nk=2\n") << "A"
                                                   << "k"
                                                   << "1";
        QTest::newRow("duplicate key differing in case") << QByteArray("[A]\nKey=1\nKEY=2\n") << "A"
                                                         << "key"
                                                         << "1";
        // [a] is [A] again, so its k=2 comes second and 1 stays. The next row uses the same text
        // to show that m, new in the repeated section, is added.
        QTest::newRow("duplicate section keeps first value") << QByteArray("[A]\nk=1\n[B]\nx=1\n[a]\nk=2\nm=3\n") << "A"
                                                             << "k"
                                                             << "1";
        QTest::newRow("duplicate section adds new keys") << QByteArray("[A]\nk=1\n[B]\nx=1\n[a]\nk=2\nm=3\n") << "A"
                                                         << "m"
                                                         << "3";
        // The repeated header switches back to A, so m must not land in B, the section that was
        // open just before it.
        QTest::newRow("keys after duplicate stay out of previous")
            << QByteArray("[A]\nk=1\n[B]\nx=1\n[a]\nm=3\n") << "B"
            << "m" << absent;
        // This row and the next share a text: the line gives no key of its own, and it does not
        // stop the reading of k below it.
        QTest::newRow("line without equals ignored") << QByteArray("[A]\njunk line\nk=v\n") << "A"
                                                     << "junk line" << absent;
        QTest::newRow("line without equals skipped") << QByteArray("[A]\njunk line\nk=v\n") << "A"
                                                     << "k"
                                                     << "v";
        // A line that starts with '=' gives no entry, so looking up the empty key returns the
        // fallback.
        QTest::newRow("empty key ignored") << QByteArray("[A]\n=v\n") << "A"
                                           << "" << absent;
        // The key is dropped, not kept for the section that follows.
        QTest::newRow("key before any section ignored") << QByteArray("k=v\n[A]\n") << "A"
                                                        << "k" << absent;
        QTest::newRow("keys belong to their section") << QByteArray("[A]\nk=a\n[B]\nk=b\n") << "B"
                                                      << "k"
                                                      << "b";
        // The name must not end at the first closing bracket, which would give "a[1" instead of
        // "a[1]".
        QTest::newRow("brackets inside section name") << QByteArray("[a[1]]\nk=v\n") << "a[1]"
                                                      << "k"
                                                      << "v";
        QTest::newRow("text after header ignored") << QByteArray("[A] ; the first\nk=v\n") << "A"
                                                   << "k"
                                                   << "v";
        // "[A" opens no section and, having no '=', gives no key either. B therefore stays open
        // and receives k.
        QTest::newRow("unclosed header is no header") << QByteArray("[B]\n[A\nk=v\n") << "B"
                                                      << "k"
                                                      << "v";
        QTest::newRow("missing section") << QByteArray("[A]\nk=v\n") << "B"
                                         << "k" << absent;
        QTest::newRow("missing key") << QByteArray("[A]\nk=v\n") << "A"
                                     << "j" << absent;
        QTest::newRow("empty text") << QByteArray() << "A"
                                    << "k" << absent;
        // Lines of blanks are skipped and do not close the section, so k still belongs to A.
        QTest::newRow("blank lines of spaces and tabs") << QByteArray("\n \t \n[A]\n\t\nk=v\n \n") << "A"
                                                        << "k"
                                                        << "v";
    }

    void value()
    {
        // QFETCH finds a column by the variable's name, so these names must match those given to
        // addColumn().
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The marker passed as the fallback keeps two cases apart: an empty value comes back as
        // "", a missing section or key as "<absent>".
        QCOMPARE(IniDocument::parse(text).value(section, key, absent), expected);
    }

    void section_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        // Needed beside the entries because an empty section and a missing one both give an empty
        // list.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QList<IniDocument::Entry>>("entries");

        using Entries = QList<IniDocument::Entry>;
        // The entries come in the order of the text, not sorted: Zeta, alpha, Mid, each spelt as
        // written although the section is asked for as "a".
        QTest::newRow("file order, keys as written") << QByteArray("[A]\nZeta=1\nalpha=2\nMid=3\n") << "a" << true
                                                     << Entries{{"Zeta", "1"}, {"alpha", "2"}, {"Mid", "3"}};
        // b=3 repeats B=1 and is dropped. The entry keeps the spelling and the place of the first
        // occurrence.
        QTest::newRow("first occurrence of each key")
            << QByteArray("[A]\nB=1\na=2\nb=3\n") << "A" << true << Entries{{"B", "1"}, {"a", "2"}};
        // From the second [A], m=2 goes to the end of the list, while K=3 is dropped because k was
        // already given as 1.
        QTest::newRow("duplicate section appends only new keys")
            << QByteArray("[A]\nk=1\n[B]\n[A]\nm=2\nK=3\n") << "A" << true << Entries{{"k", "1"}, {"m", "2"}};
        // An empty value counts as given: Password stays "" although the repeated section says
        // "later". "Trim Char" is new there and is appended.
        QTest::newRow("BOM, CRLF, spaces and a repeated section")
            << QByteArray("\xEF\xBB\xBF[Norvane]\r\nDriverName = Interbase\r\nPassword=\r\n[Interbase]\r\n"
                          "[norvane]\r\nPassword = later\r\nTrim Char = False\r\n")
            << "Norvane" << true << Entries{{"DriverName", "Interbase"}, {"Password", ""}, {"Trim Char", "False"}};
        // A header alone creates the section, even with another header directly after it.
        QTest::newRow("empty section exists") << QByteArray("[Empty]\n[Other]\nk=v\n") << "EMPTY" << true << Entries{};
        QTest::newRow("missing section") << QByteArray("[A]\nk=v\n") << "B" << false << Entries{};
        QTest::newRow("comment is no section") << QByteArray("; [A]\n[B]\n") << "A" << false << Entries{};
    }

    void section()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(bool, present);
        QFETCH(QList<IniDocument::Entry>, entries);
        const IniDocument document = IniDocument::parse(text);
        // Compared first, so that a section wrongly found or missed is reported as such before its
        // entries are.
        QCOMPARE(document.hasSection(section), present);
        QCOMPARE(document.section(section), entries);
    }
};

// Runs the tests without creating an application object, so a test added here cannot rely on one,
// for example for an event loop. The include after it brings in the meta-object code that Q_OBJECT
// needs for a class defined in a source file.
QTEST_APPLESS_MAIN(TestIniDocument)
#include "tst_ini_document.moc"
