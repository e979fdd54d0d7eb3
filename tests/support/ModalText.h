#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace dravik::testing {

// The text a modal box shows: a skinned message box or the error box; empty
// for any other window.
inline QString modalText(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        return box->text();
    if (auto *label = modal->findChild<QLabel *>(QStringLiteral("messageText")))
        return label->text();
    return {};
}

} // namespace dravik::testing
