// Linked into every QtTest program: each message box that comes up, the
// error box included, is written to the test's output with its caption and
// text, so that the check of the test log for the server's password covers
// what the user is shown as well.

#include "support/ModalText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace dravik::testing {

namespace {

class MessageBoxLog : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow()) {
                if (const QString text = modalText(window); !text.isEmpty())
                    qInfo("message box \"%s\": %s", qPrintable(window->windowTitle()), qPrintable(text));
            }
        }
        return false;
    }
};

// Every application object of the program gets one, also those that
// ShowForm makes for itself; it goes with its application.
void logMessageBoxes()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new MessageBoxLog(application));
}

Q_COREAPP_STARTUP_FUNCTION(logMessageBoxes)

} // namespace

} // namespace dravik::testing
