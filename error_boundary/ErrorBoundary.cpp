#include "error_boundary/ErrorBoundary.h"

#include "errors/Errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace dravik {

QString errorBoxText(const QString &message)
{
    // Compares character codes: "Disk full" gains a stop, while "Done!" stays as it is, since "!"
    // (33) sorts before "." (46).
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

namespace {

QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DravikError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        //: Shown in the error box, which ends a text closing on a letter or ideograph with ".".
        return QCoreApplication::translate("dravik::ErrorBoundary", "Unknown error");
    }
}

bool isSilentAbort(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void reportException(std::exception_ptr error) noexcept
{
    try {
        if (!error || isSilentAbort(error))
            return;
        const QString text = errorBoxText(messageOf(error));
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            return;
        }
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("ErrorMessageBox"));
        // The button reads "OK" in every language, as the other boxes' do;
        // Qt's own translation would name it otherwise.
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.exec();
    } catch (...) {
        // Reporting must never become a second failure.
    }
}

} // namespace dravik
