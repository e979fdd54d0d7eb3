// The window in the clerk's language: run under LANG=zh_TW.UTF-8 and under
// LANG=C.UTF-8, one clerk's session through ShowForm (with a save that
// waits on another clerk's row, and an opening on a server that hangs)
// notes what the window shows. The texts it adds of its own, and Qt's in
// the cell editor's menu, read Traditional Chinese under the first and
// English under the second; the fixed texts (caption, status line, hints,
// system menu, every box's caption, text and buttons) read the same under
// both.

#include "data/TClientDataSet.h"
#include "data/TDataSetProvider.h"
#include "data_aware/TField.h"
#include "invoice_track/FrmDravik.h"
#include "module/ShowForm.h"
#include "skinned_controls/SkinWaitNotice.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"
#include "support/ModalDriver.h"
#include "support/ModalText.h"
#include "support/TrackDatabase.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace dravik;
using namespace dravik::testing;

namespace {

bool chineseLocale() { return qEnvironmentVariable("LANG").startsWith(QLatin1String("zh_TW")); }

// What a box showed: caption, text and its buttons left to right.
QString boxSeen(QWidget *box)
{
    QList<QAbstractButton *> buttons = box->findChildren<QAbstractButton *>();
    // The caption bar's buttons have no text.
    buttons.removeIf([](const QAbstractButton *button) { return !button->isVisible() || button->text().isEmpty(); });
    std::sort(buttons.begin(), buttons.end(), [box](const QAbstractButton *left, const QAbstractButton *right) {
        return left->mapTo(box, QPoint()).x() < right->mapTo(box, QPoint()).x();
    });
    QStringList captions;
    for (const QAbstractButton *button : buttons)
        captions.append(button->text());
    return box->windowTitle() + QLatin1Char('|') + modalText(box) + QLatin1Char('|') + captions.join(QLatin1Char('/'));
}

// While it lives, notes every box that comes up and answers it with the
// button whose object name is `answer`, once it has been on screen as long
// as a clerk takes to read it: the keys the session types next count only
// once a box was seen.
class BoxWatch {
public:
    explicit BoxWatch(QString answer = QStringLiteral("OK")) : m_answer(std::move(answer))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || qobject_cast<TFormDravik *>(box)) {
                m_shown = nullptr;
                return;
            }
            if (box != m_shown) {
                m_shown = box;
                m_onScreen.start();
            }
            if (!m_onScreen.hasExpired(clerkReadsABoxMs))
                return;
            m_shown = nullptr;
            seen.append(boxSeen(box));
            if (auto *button = box->findChild<QAbstractButton *>(m_answer))
                button->click();
            else if (auto *dialog = qobject_cast<QDialog *>(box))
                dialog->accept();
        });
        m_poll.start(10);
    }

    QStringList seen;

private:
    static constexpr int clerkReadsABoxMs = 700;
    QString m_answer;
    QTimer m_poll;
    QPointer<QWidget> m_shown;
    QElapsedTimer m_onScreen;
};

// The items of the menu a right click on `editor` brings up, without the
// shortcuts (which differ with the platform).
QString contextMenuOf(QLineEdit *editor)
{
    const QPoint where = editor->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, where, editor->mapToGlobal(where));
    QApplication::sendEvent(editor, &rightClick);
    QMenu *menu = nullptr;
    const bool shown = QTest::qWaitFor([&menu] {
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    });
    if (!shown)
        return {};
    QStringList items;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            items.append(action->text().section(QLatin1Char('\t'), 0, 0));
    }
    menu->close();
    return items.join(QLatin1Char('/'));
}

// A port on the loopback that takes connections and never says a word, as
// a server that hangs: a client's login waits on it until it closes.
class SilentListener {
public:
    SilentListener() : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        auto *any = reinterpret_cast<sockaddr *>(&address);
        if (m_socket < 0 || ::bind(m_socket, any, size) != 0 || ::listen(m_socket, 8) != 0 ||
            ::getsockname(m_socket, any, &size) != 0)
            qFatal("no loopback port to listen on");
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(m_socket); }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    quint16 port() const { return m_port; }

private:
    int m_socket;
    quint16 m_port = 0;
};

// Notes the first wait notice shown (keys under `prefix`) and gives up.
class NoticeNote {
public:
    NoticeNote(QHash<QString, QString> &seen, QString prefix)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, &seen, prefix] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *notice = qobject_cast<SkinWaitNotice *>(widget);
                if (!notice || !notice->isVisible())
                    continue;
                m_poll.stop();
                seen[prefix + QStringLiteral("notice caption")] = notice->windowTitle();
                seen[prefix + QStringLiteral("notice")] =
                    notice->findChild<QLabel *>(QStringLiteral("messageText"))->text();
                auto *giveUp = notice->findChild<QAbstractButton *>(QStringLiteral("Give up"));
                seen[prefix + QStringLiteral("give up")] = giveUp->text();
                giveUp->click();
                return;
            }
        });
        m_poll.start(20);
    }

private:
    QTimer m_poll;
};

const QByteArray insertRow =
    "insert into INV_WORD (YY, MM, INV_WORD, USE_KEY, INV_USE, INV_NOE) values (?, ?, ?, ?, ?, ?)";

} // namespace

class WindowLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        try {
            m_database = std::make_unique<TrackDatabase>(QStringLiteral("language"));
            m_database->run(insertRow, {"114", "01", "AB", "01", std::nullopt, std::nullopt});
            m_database->run(insertRow, {"114", "02", "CD", "01", std::nullopt, std::nullopt});
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        whenModal<TFormDravik>([this](TFormDravik *window) {
            noteTheWindow(*window);
            noteTheBoxes(*window);
            noteTheWait(*window);
            noteTheEditorMenu(*window);
            window->close();
        });
        QCOMPARE(showForm(), 0);
        noteTheOpeningWait();
    }

    void fixedTexts_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *seen, const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(seen) << expected;
        };
        const QString errorBox = QApplication::applicationDisplayName();
        row("caption", "caption", "發票字軌");
        row("status line", "status", "資料檢視模式");
        row("navigator hints", "hints",
            "FirstRecord/PriorRecord/NextRecord/LastRecord/InsertRecord/DeleteRecord/EditRecord/PostEdit/"
            "CancelEdit/RefreshRecord");
        row("system menu", "system menu", "&Restore/Mi&nimize/Ma&ximize/Ro&llUp/&Close");
        row("close shortcut", "close shortcut", "Alt+F4");
        row("delete question", "delete", "Confirm|Delete record?|OK/Cancel");
        row("duplicate warning", "duplicate", "Warning|資料重複輸入|OK");
        row("changed by another user", "changed", errorBox + "|Record not found or changed by another user.|OK");
        row("notice caption", "notice caption", "Information");
        row("opening notice caption", "opening notice caption", "Information");
    }

    void fixedTexts()
    {
        QFETCH(QString, seen);
        QFETCH(QString, expected);
        QCOMPARE(m_seen.value(seen), expected);
    }

    void ownTexts_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        const auto row = [](const char *name, const char *seen, const QString &english, const QString &chinese) {
            QTest::newRow(name) << QString::fromLatin1(seen) << english << chinese;
        };
        const QString errorBox = QApplication::applicationDisplayName();
        const QString givenUp = errorBox + "|The database server did not answer; the action was given up.|OK";
        const QString givenUpChinese = errorBox + "|資料庫伺服器沒有回應，已放棄這項動作.|OK";
        row("caption buttons' tips", "tips", "System menu/Minimize/Maximize/Roll up/Close",
            "系統功能表/最小化/最大化/捲起/關閉");
        row("tip when rolled up", "rolled up tip", "Roll down", "展開");
        row("tip when maximised", "maximised tip", "Restore", "還原");
        row("wait notice", "notice", "Waiting for the database server…", "正在等候資料庫伺服器回應…");
        row("notice button", "give up", "Give up", "放棄");
        row("given up", "given up", givenUp, givenUpChinese);
        row("opening notice", "opening notice", "Connecting to the database server…", "正在連線到資料庫伺服器…");
        row("opening notice button", "opening give up", "Give up", "放棄");
        row("opening given up", "opening given up", givenUp, givenUpChinese);
        row("saved though the connection was lost", "saved",
            "Information|The connection to the server was lost; the row was saved.|OK",
            "Information|與伺服器的連線曾經中斷，這筆資料已經儲存。|OK");
        row("cell editor's menu", "editor menu", "&Undo/&Redo/Cu&t/&Copy/&Paste/Delete/Select All",
            "復原(&U)/重做(&R)/剪下(&T)/複製(&C)/貼上(&P)/刪除/全部選擇");
    }

    void ownTexts()
    {
        QFETCH(QString, seen);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QCOMPARE(m_seen.value(seen), chineseLocale() ? chinese : english);
    }

private:
    void noteTheWindow(TFormDravik &window)
    {
        m_seen[QStringLiteral("caption")] = window.windowTitle();
        m_seen[QStringLiteral("status")] = window.bsSkinStatusPanel1->caption();
        QStringList hints;
        for (int index = 0; index < navigatorButtonCount; ++index)
            hints.append(window.bsSkinDBNavigator1->button(NavigatorButton(index))->toolTip());
        m_seen[QStringLiteral("hints")] = hints.join(QLatin1Char('/'));

        TbsBusinessSkinForm &frame = *window.bsBusinessSkinForm1;
        QStringList items;
        for (const QAction *item : frame.systemMenu()->actions()) {
            if (item->isSeparator())
                continue;
            items.append(item->text());
            if (!item->shortcut().isEmpty())
                m_seen[QStringLiteral("close shortcut")] = item->shortcut().toString(QKeySequence::NativeText);
        }
        m_seen[QStringLiteral("system menu")] = items.join(QLatin1Char('/'));

        const auto tip = [&frame](const char *button) {
            return frame.findChild<QWidget *>(QLatin1String(button))->toolTip();
        };
        m_seen[QStringLiteral("tips")] = QStringList{tip("sysMenuButton"), tip("minimizeButton"), tip("maximizeButton"),
                                                     tip("rollUpButton"), tip("closeButton")}
                                             .join(QLatin1Char('/'));
        frame.rollUp();
        m_seen[QStringLiteral("rolled up tip")] = tip("rollUpButton");
        frame.rollDown();
        frame.maximize();
        m_seen[QStringLiteral("maximised tip")] = tip("maximizeButton");
        frame.restore();
    }

    void noteTheBoxes(TFormDravik &window)
    {
        TClientDataSet &cache = *window.CDS_Dravik;
        const auto post = [&window] { window.bsSkinDBNavigator1->button(NavigatorButton::Post)->click(); };
        {
            const BoxWatch boxes(QStringLiteral("Cancel"));
            window.bsSkinDBNavigator1->button(NavigatorButton::Delete)->click();
            m_seen[QStringLiteral("delete")] = boxes.seen.join(QLatin1Char('\n'));
        }
        {
            // The second row typed over with the first one's period and track.
            cache.last();
            cache.setFieldText(window.CDS_DravikMM, QStringLiteral("01"));
            cache.setFieldText(window.CDS_DravikINV_WORD, QStringLiteral("AB"));
            const BoxWatch boxes;
            post();
            m_seen[QStringLiteral("duplicate")] = boxes.seen.join(QLatin1Char('\n'));
            cache.cancel();
        }
        {
            // Another clerk changed the first row meanwhile.
            m_database->run("update INV_WORD set INV_USE = 'X' where INV_WORD = 'AB'");
            cache.first();
            cache.setFieldText(window.CDS_DravikINV_WORD, QStringLiteral("EF"));
            const BoxWatch boxes;
            post();
            m_seen[QStringLiteral("changed")] = boxes.seen.join(QLatin1Char('\n'));
            cache.cancel();
        }
        {
            const BoxWatch boxes;
            emit window.DSP_Dravik->savedThoughConnectionLost();
            m_seen[QStringLiteral("saved")] = boxes.seen.join(QLatin1Char('\n'));
        }
    }

    // Another clerk's transaction holds the second row: the window's save
    // of it waits until the clerk gives up.
    void noteTheWait(TFormDravik &window)
    {
        const std::unique_ptr<Attachment> other = m_database->attach();
        Transaction holding(*other, {});
        Statement(*other, holding, "update INV_WORD set INV_USE = 'Y' where INV_WORD = 'CD'").execute(holding);

        const NoticeNote notice(m_seen, QString());
        TClientDataSet &cache = *window.CDS_Dravik;
        cache.last();
        cache.setFieldText(window.CDS_DravikINV_WORD, QStringLiteral("GH"));
        const BoxWatch boxes;
        window.bsSkinDBNavigator1->button(NavigatorButton::Post)->click();
        m_seen[QStringLiteral("given up")] = boxes.seen.join(QLatin1Char('\n'));
        holding.rollback();
        cache.cancel();
    }

    // The clerk's server hangs while the window opens: the clerk gives up,
    // and ShowForm ends with no window.
    void noteTheOpeningWait()
    {
        const SilentListener hanging;
        QFile connections(QDir(m_database->settingsDirectory()).filePath(QStringLiteral("dbxconnections.ini")));
        if (!connections.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        connections.write("[Norvane]\nDriverName=Interbase\nDatabase=127.0.0.1/" + QByteArray::number(hanging.port()) +
                          ":/hanging.fdb\nUser_Name=SYSDBA\nPassword=unused\n");
        connections.close();
        const NoticeNote notice(m_seen, QStringLiteral("opening "));
        const BoxWatch boxes;
        if (showForm() == 0)
            m_seen[QStringLiteral("opening given up")] = boxes.seen.join(QLatin1Char('\n'));
    }

    void noteTheEditorMenu(TFormDravik &window)
    {
        TbsSkinDBGrid &grid = *window.bsSkinDBGrid1;
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F2);
        QLineEdit *editor = grid.cellEditor();
        if (!editor) {
            qWarning("F2 opened no cell editor");
            return;
        }
        m_seen[QStringLiteral("editor menu")] = contextMenuOf(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    std::unique_ptr<TrackDatabase> m_database;
    QHash<QString, QString> m_seen;
};

QTEST_MAIN(WindowLanguageTest)
#include "tst_window_language.moc"
