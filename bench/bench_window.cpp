// dravik-bench <scenario> <label> <repetitions>: the invoice track window
// beside the bare client library, on the database the settings under
// $XDG_CONFIG_HOME name (the raw client reads BENCH_DATABASE and
// BENCH_PASSWORD). Prints one SAMPLE line per measurement.
//
//   open      build the window until every row is cached and it browses,
//             against a fetch-all of the same query
//   save      one new row saved through the dataset (lookup, insert,
//             commit), against the same statements run as the window runs
//             them (the lookup prepared once, the insert compiled anew
//             with each run), and, for information, with the insert
//             prepared once
//   memory    peak resident memory once the open window has painted
//   navigate  one Ctrl+End and one Page Down through the grid, and whether
//             the busy pointer showed while the rows were read

#include "Clock.h"
#include "RawFirebird.h"

#include "data/TClientDataSet.h"
#include "data_aware/DataState.h"
#include "data_aware/TField.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

using namespace dravik;
using namespace dravik::bench;

namespace {

const QByteArray windowQuery = "select * from INV_WORD\norder by YY,MM,USE_KEY";

std::string name(const char *what, const std::string &label) { return std::string(what) + "_" + label; }

std::unique_ptr<TFormDravik> openWindow()
{
    auto window = std::make_unique<TFormDravik>(nullptr);
    if (window->CDS_Dravik->state() != DataState::Browse) {
        std::fprintf(stderr, "the window did not reach browse\n");
        std::exit(3);
    }
    return window;
}

void showAndPaint(QWidget &window)
{
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    window.grab();
}

void benchOpen(const std::string &label, int repetitions)
{
    // The first window pays once for what every later one shares (skins,
    // fonts, the client library): it is not counted.
    openWindow();
    for (int i = 0; i < repetitions; ++i) {
        double start = nowMs();
        const qint64 bytes = [] {
            RawFirebird raw = RawFirebird::asTheWindow();
            return raw.fetchAll(windowQuery);
        }();
        report(name("open_raw", label).c_str(), nowMs() - start);
        report(name("values_bytes", label).c_str(), static_cast<double>(bytes));

        start = nowMs();
        auto window = openWindow();
        report(name("open_window", label).c_str(), nowMs() - start);
        report(name("rows", label).c_str(), window->CDS_Dravik->recordCount());
    }
}

void benchSave(const std::string &label, int repetitions)
{
    RawFirebird raw = RawFirebird::asTheWindow();
    raw.prepareSave("select YY from INV_WORD where YY = ? and MM = ? and INV_WORD = ?",
                    "insert into INV_WORD (YY, MM, INV_WORD) values (?, ?, ?)",
                    "insert into INV_WORD (YY, MM, INV_WORD) values (?, ?, ?)"
                    " returning YY, MM, INV_WORD, USE_KEY, INV_USE, INV_NOE");
    auto window = openWindow();
    TClientDataSet &tracks = *window->CDS_Dravik;
    // Years past the fixture's, so every saved row is new.
    for (int i = 0; i < repetitions; ++i) {
        const QByteArray mm = QByteArray::number(1 + i % 12).rightJustified(2, '0');
        const QByteArray word = QByteArray(1, char('A' + i / 12 % 26)) + char('A' + i / 312 % 26);

        // The raw client as the window works, and as it worked before each
        // insert was compiled anew (for information).
        double start = nowMs();
        raw.save("900", mm, word, RawFirebird::Insert::CompiledAnew);
        report(name("save_raw", label).c_str(), nowMs() - start);
        start = nowMs();
        raw.save("899", mm, word, RawFirebird::Insert::PreparedOnce);
        report(name("save_raw_prepared", label).c_str(), nowMs() - start);

        start = nowMs();
        tracks.append();
        tracks.setFieldText(window->CDS_DravikYY, QStringLiteral("901"));
        tracks.setFieldText(window->CDS_DravikMM, QString::fromLatin1(mm));
        tracks.setFieldText(window->CDS_DravikINV_WORD, QString::fromLatin1(word));
        tracks.post();
        report(name("save_window", label).c_str(), nowMs() - start);
        if (tracks.state() != DataState::Browse || tracks.changeCount() != 0) {
            std::fprintf(stderr, "the window did not save the row\n");
            std::exit(3);
        }
    }
}

qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

void benchMemory(const std::string &label)
{
    auto window = openWindow();
    showAndPaint(*window);
    report(name("peak_rss", label).c_str(), static_cast<double>(peakResidentBytes()));
}

void benchNavigate(const std::string &label, int repetitions)
{
    // The rows are read on this thread; a second one looks at the pointer.
    std::atomic<bool> reading{true};
    std::atomic<bool> busySeen{false};
    std::thread watcher([&] {
        while (reading) {
            if (QCursor *cursor = QGuiApplication::overrideCursor(); cursor && cursor->shape() == Qt::WaitCursor)
                busySeen = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    auto window = openWindow();
    reading = false;
    watcher.join();
    report(name("busy_pointer", label).c_str(), busySeen ? 1 : 0);

    showAndPaint(*window);
    QWindow *handle = window->windowHandle();
    for (int i = 0; i < repetitions; ++i) {
        QTest::keyClick(handle, Qt::Key_Home, Qt::ControlModifier);
        double start = nowMs();
        QTest::keyClick(handle, Qt::Key_PageDown);
        window->grab();
        report(name("page_down", label).c_str(), nowMs() - start);

        start = nowMs();
        QTest::keyClick(handle, Qt::Key_End, Qt::ControlModifier);
        window->grab();
        report(name("ctrl_end", label).c_str(), nowMs() - start);
    }
    if (window->CDS_Dravik->recNo() != window->CDS_Dravik->recordCount() - 1) {
        std::fprintf(stderr, "Ctrl+End did not reach the last row\n");
        std::exit(3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: dravik-bench open|save|memory|navigate <label> <repetitions>\n");
        return 2;
    }
    QApplication application(argc, argv);
    const std::string scenario = argv[1];
    const std::string label = argv[2];
    const int repetitions = std::atoi(argv[3]);
    if (scenario == "open")
        benchOpen(label, repetitions);
    else if (scenario == "save")
        benchSave(label, repetitions);
    else if (scenario == "memory")
        benchMemory(label);
    else if (scenario == "navigate")
        benchNavigate(label, repetitions);
    else
        return 2;
    return 0;
}
