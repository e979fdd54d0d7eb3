// Keys typed ahead of a box: on the offscreen platform, which hands each key
// over as it is made, a key counts from the moment the program sees it.
// Under X11 the server's clock is used; the end-to-end runs cover that.

#include "template/BoxKeyGuard.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QtTest>

#include <memory>

using namespace dravik;

namespace {

// Longer than the guard keeps keys from a box just shown.
constexpr int clerkReadsABoxMs = 700;

// A window that notes every key press it is given.
class KeyLog : public QDialog {
public:
    QString typed;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        typed += event->text();
        event->accept();
    }
};

} // namespace

class BoxKeyGuardTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_window = std::make_unique<KeyLog>();
        new BoxKeyGuard(m_window.get());
        m_window->resize(200, 100);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void keysCountOnceTheBoxWasSeen_data()
    {
        QTest::addColumn<QString>("box");       // "open", "gone" (answered at once by a click), or "" for none
        QTest::addColumn<bool>("afterReading"); // the key comes once the box has been on screen a while
        QTest::addColumn<bool>("ownKey");       // a key the program sends itself, not the window system
        QTest::addColumn<bool>("taken");
        QTest::newRow("no box: the window's keys") << "" << false << false << true;
        QTest::newRow("Enter at once leaves the box up") << "open" << false << false << false;
        QTest::newRow("Enter once it was seen answers it") << "open" << true << false << true;
        QTest::newRow("a key at once after the box went") << "gone" << false << false << false;
        QTest::newRow("a key once the box was seen, after it went") << "gone" << true << false << true;
        QTest::newRow("the program's own key at once") << "gone" << false << true << true;
    }

    void keysCountOnceTheBoxWasSeen()
    {
        QFETCH(QString, box);
        QFETCH(bool, afterReading);
        QFETCH(bool, ownKey);
        QFETCH(bool, taken);

        QMessageBox question(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                             QMessageBox::Ok | QMessageBox::Cancel, m_window.get());
        if (!box.isEmpty()) {
            question.open();
            QVERIFY(QTest::qWaitForWindowExposed(&question));
            if (box == QLatin1String("gone"))
                question.button(QMessageBox::Cancel)->click();
        }
        if (afterReading)
            QTest::qWait(clerkReadsABoxMs);

        if (box == QLatin1String("open")) {
            QTest::keyClick(question.windowHandle(), Qt::Key_Return);
            QCOMPARE(!question.isVisible(), taken);
            return;
        }
        if (ownKey) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(m_window.get(), &key);
        } else {
            QTest::keyClick(m_window->windowHandle(), Qt::Key_A);
        }
        QCOMPARE(m_window->typed, taken ? QStringLiteral("a") : QString());
    }

private:
    std::unique_ptr<KeyLog> m_window;
};

QTEST_MAIN(BoxKeyGuardTest)
#include "tst_box_key_guard.moc"
