#pragma once

#include "support/MemoryDataSet.h"
#include "support/ModalText.h"

#include "data_aware/TDataSource.h"
#include "skinned_controls/TbsSkinMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace dravik::testing {

// Rows written as "a1,b1,c1|a2,b2,c2"; "" is no rows.
inline QList<QStringList> parseRows(const QString &rows)
{
    QList<QStringList> parsed;
    if (rows.isEmpty())
        return parsed;
    for (const QString &row : rows.split(QLatin1Char('|')))
        parsed.append(row.split(QLatin1Char(',')));
    return parsed;
}

inline QString storedRows(const MemoryDataSet &data)
{
    QStringList rows;
    for (int index = 0; index < data.rowCount(); ++index)
        rows.append(data.row(index).join(QLatin1Char(',')));
    return rows.join(QLatin1Char('|'));
}

// A window holding a three-field dataset (A, B, C), its data source and a
// message box: the data-aware control under test is added by each test.
struct DataControlFixture {
    explicit DataControlFixture(const QString &rows)
        : window(std::make_unique<QWidget>()),
          data(new MemoryDataSet(window.get(),
                                 {{QStringLiteral("A"), 10, QStringLiteral("Alpha")},
                                  {QStringLiteral("B"), 10, QStringLiteral("Beta")},
                                  {QStringLiteral("C"), 2, QStringLiteral("Gamma")}})),
          source(new TDataSource(window.get())), message(new TbsSkinMessage(window.get()))
    {
        for (const QStringList &row : parseRows(rows))
            data->addRow(row);
        source->setDataSet(data);
    }

    // Shows the window active with `focus` focused, so keys sent to the
    // window handle reach it (or its open cell editor).
    bool show(QWidget *focus)
    {
        window->resize(360, 240);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        focus->setFocus();
        return true;
    }

    std::unique_ptr<QWidget> window;
    MemoryDataSet *data;
    TDataSource *source;
    TbsSkinMessage *message;
};

// Presses the button named `name` ("OK", "Cancel") of a skinned message box,
// or answers the error box.
inline void pressButton(QWidget *modal, const QString &name)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        box->done(QMessageBox::Ok);
        return;
    }
    if (auto *button = modal->findChild<QAbstractButton *>(name)) {
        button->click();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

// How long a clerk has a box on screen before answering it: longer than a
// window keeps the keys typed ahead of a box from reaching anything.
constexpr int clerkReadsABoxMs = 700;

// Whether `window` is a box the window under test opens: one of its skinned
// message boxes or the error box. Other modal windows (the modal window
// under test itself, while a save runs an event loop of its own) are not.
inline bool isBox(const QWidget *window)
{
    return qobject_cast<const QMessageBox *>(window) ||
        (qobject_cast<const QDialog *>(window) && window->objectName() == QLatin1String("bsSkinMessageDialog"));
}

// While it lives, every box that comes up is noted (its window title and
// text) and answered with the button named `answer`, so a box that should
// not come up is seen instead of blocking the test. Answered after
// `readingMs` on screen, as a clerk who reads it first, the keys that follow
// count as typed once the box was seen. Each modal window seen is written
// to the test's output once, boxes and others, so that a failure of a check
// on the boxes shows what was on the screen.
class ModalWatch {
public:
    explicit ModalWatch(QString answer = QStringLiteral("OK"), int readingMs = 0) : m_answer(std::move(answer))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, readingMs] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) {
                m_shown = nullptr;
                return;
            }
            noteSeen(modal);
            if (!isBox(modal)) {
                m_shown = nullptr;
                return;
            }
            if (modal != m_shown) {
                m_shown = modal;
                m_onScreen.start();
            }
            if (readingMs > 0 && !m_onScreen.hasExpired(readingMs))
                return;
            m_shown = nullptr;
            captions.append(modal->windowTitle());
            texts.append(modalText(modal));
            pressButton(modal, m_answer);
        });
        m_poll.start(10);
    }

    QStringList captions;
    QStringList texts;

private:
    void noteSeen(QWidget *modal)
    {
        if (m_seen.contains(modal))
            return;
        m_seen.append(QPointer<const QWidget>(modal));
        qInfo("modal window seen: %s \"%s\" (%s)%s", modal->metaObject()->className(), qPrintable(modal->windowTitle()),
              qPrintable(modal->objectName()), isBox(modal) ? " answered as a box" : ", no box, left alone");
    }

    QString m_answer;
    QTimer m_poll;
    QPointer<QWidget> m_shown;
    QElapsedTimer m_onScreen;
    QList<QPointer<const QWidget>> m_seen;
};

} // namespace dravik::testing
