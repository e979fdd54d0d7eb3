#pragma once

#include "support/MemoryDataSet.h"
#include "support/ModalText.h"

#include "data_aware/TDataSource.h"
#include "skinned_controls/TbsSkinMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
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

// While it lives, every modal window that comes up is noted (its window
// title and text) and answered with the button named `answer`, so a box
// that should not come up is seen instead of blocking the test. The window
// already modal when the watch starts (the one under test, shown modally)
// is none of them: it is active whenever an action waits on the server.
class ModalWatch {
public:
    explicit ModalWatch(QString answer = QStringLiteral("OK"))
        : m_answer(std::move(answer)), m_underTest(QApplication::activeModalWidget())
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_underTest)
                return;
            captions.append(modal->windowTitle());
            texts.append(modalText(modal));
            pressButton(modal, m_answer);
        });
        m_poll.start(10);
    }

    QStringList captions;
    QStringList texts;

private:
    QString m_answer;
    const QPointer<QWidget> m_underTest;
    QTimer m_poll;
};

} // namespace dravik::testing
