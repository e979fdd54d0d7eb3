// dravik-bench-startup window <libDravik.so> | bare: one start-up, from the
// host's call to the first paint of its window, then the window is closed.
//   window  dlopen the library and call ShowForm (which creates the Qt
//           application object, opens the connection and reads the table)
//   bare    create the Qt application object, attach and read the same
//           (empty) table through the bare client library, show a frameless
//           dialog of the window's size
//   label   the same as bare, the dialog showing the window's caption in one
//           label: what any Qt window pays for its first text (the font
//           database, one font and its fallback for Chinese glyphs); an
//           informative figure, not the baseline
// Prints "SAMPLE startup_<mode> <ms>".

#include "Clock.h"
#include "RawFirebird.h"

#include <dravik/Dravik.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

double started = 0;
const char *sampleName = nullptr;

// Sees the first paint of any top-level window on screen (a window drawn
// off screen before it shows is not painted yet); once that paint (and the
// flush that follows it in the same pass) is done, records the time and
// closes the window.
class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!m_seen && event->type() == QEvent::Paint && widget && widget->isWindow() && widget->isVisible()) {
            m_seen = true;
            QTimer::singleShot(0, widget, [widget] {
                dravik::bench::report(sampleName, dravik::bench::nowMs() - started);
                widget->close();
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

// Called by the application object's constructor, wherever it is made.
void watchFirstPaint()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaint(QCoreApplication::instance()));
}

} // namespace

int main(int argc, char **argv)
{
    qAddPreRoutine(watchFirstPaint);
    if (argc == 3 && std::strcmp(argv[1], "window") == 0) {
        sampleName = "startup_window";
        started = dravik::bench::nowMs();
        void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
        auto *showForm = library ? reinterpret_cast<decltype(&ShowForm)>(dlsym(library, "ShowForm")) : nullptr;
        if (!showForm) {
            std::fprintf(stderr, "cannot load ShowForm from %s\n", argv[2]);
            return 1;
        }
        showForm();
        return 0;
    }
    const bool bare = argc == 2 && std::strcmp(argv[1], "bare") == 0;
    const bool label = argc == 2 && std::strcmp(argv[1], "label") == 0;
    if (bare || label) {
        sampleName = bare ? "startup_bare" : "startup_label";
        started = dravik::bench::nowMs();
        QApplication application(argc, argv);
        auto database = dravik::bench::RawFirebird::asTheWindow();
        database.fetchAll("select * from INV_WORD\norder by YY,MM,USE_KEY");
        QDialog dialog(nullptr, Qt::FramelessWindowHint);
        dialog.resize(QSize(std::atoi(qgetenv("BENCH_WIDTH")), std::atoi(qgetenv("BENCH_HEIGHT"))));
        if (label)
            new QLabel(QStringLiteral("發票字軌"), &dialog);
        dialog.exec();
        return 0;
    }
    std::fprintf(stderr, "usage: dravik-bench-startup window <libDravik.so> | bare | label\n");
    return 2;
}
