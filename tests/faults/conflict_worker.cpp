// One clerk of many: an invoice track window (offscreen) on the shared test
// table, making a seeded random run of inserts, edits and deletes through its
// record cache. Its own rows carry the tag "W<worker>" in INV_USE and a key
// no other worker uses; the rows tagged "SHARED" are edited by every worker.
// Each operation goes to the log with whether the window reported it saved
// or refused, and with which message:
//
//   <kind> TAB <key before> TAB <INV_NOE before> TAB <key after> TAB <INV_NOE after> TAB <outcome> TAB <message>
//
// kind is insert, edit, delete or shared; a key is "YY/MM/TRACK" ("-" for
// none); outcome is saved, refused (the typed row still on screen) or lost
// (refused, and the typed row gone).
//
// conflict_worker <per-user settings dir> <worker> <operations> <seed> <log file>

#include "data/TClientDataSet.h"
#include "data_aware/TField.h"
#include "errors/Errors.h"
#include "invoice_track/FrmDravik.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using namespace dravik;

namespace {

constexpr int sharedRows = 4;
// Own rows kept between these counts, so the table stays small enough to
// read again after every conflict.
constexpr int fewestOwnRows = 5;
constexpr int mostOwnRows = 40;

QString base36(int value, int digits)
{
    return QString::number(value, 36).toUpper().rightJustified(digits, QLatin1Char('0'));
}

class Worker {
public:
    Worker(TFormDravik &form, int worker, quint32 seed, QTextStream &log)
        : m_form(form), m_cache(*form.CDS_Dravik), m_worker(worker), m_random(seed), m_log(log)
    {
    }

    void run(int operations)
    {
        for (m_operation = 0; m_operation < operations; ++m_operation) {
            const int dice = m_random.bounded(100);
            if (dice < 35)
                editShared();
            else if (m_own.size() < fewestOwnRows || (dice < 65 && m_own.size() < mostOwnRows))
                insertOwn();
            else if (dice < 88)
                editOwn();
            else
                deleteOwn();
            if (m_operation % 25 == 0)
                refresh();
        }
    }

    int saved = 0;
    int refused = 0;
    int reads = 0;        // of the whole table
    int serverMisses = 0; // of them: reads that lacked a committed row

private:
    struct Key {
        QString yy, mm, track;
        QString text() const { return yy + QLatin1Char('/') + mm + QLatin1Char('/') + track; }
        bool operator<(const Key &other) const { return text() < other.text(); }
    };

    TField *field(const char *name) const { return m_cache.findField(QLatin1String(name)); }
    QString shown(const char *name) const { return m_cache.displayText(m_cache.recNo(), field(name)).trimmed(); }
    void type(const char *name, const QString &text) { m_cache.setFieldText(field(name), text); }

    Key newOwnKey() { return {QString::number(900 + m_worker), base36(m_next / 1296, 2), base36(m_next++ % 1296, 2)}; }
    QString newValue() const { return QStringLiteral("%1:%2").arg(m_worker).arg(m_operation); }

    // Moves to the row with `key`; false when the cache has none.
    bool locate(const Key &key)
    {
        for (int row = 0; row < m_cache.recordCount(); ++row) {
            const auto text = [&](const char *name) { return m_cache.displayText(row, field(name)).trimmed(); };
            if (text("YY") == key.yy && text("MM") == key.mm && text("INV_WORD") == key.track) {
                m_cache.setRecNo(row);
                return true;
            }
        }
        return false;
    }

    // The shared rows the cache holds, as "S0 S2 ...".
    QString sharedShown() const
    {
        QStringList shown;
        for (int row = 0; row < m_cache.recordCount(); ++row) {
            if (m_cache.displayText(row, field("YY")).trimmed() == QLatin1String("800"))
                shown << m_cache.displayText(row, field("INV_WORD")).trimmed();
        }
        return shown.join(QLatin1Char(' '));
    }

    void refresh()
    {
        m_cache.cancel();
        m_cache.refresh();
        ++reads;
    }

    void insertOwn()
    {
        const Key key = newOwnKey();
        const QString value = newValue();
        m_cache.append();
        type("YY", key.yy);
        type("MM", key.mm);
        type("INV_WORD", key.track);
        type("INV_USE", QStringLiteral("W%1").arg(m_worker));
        type("INV_NOE", value);
        if (save(QStringLiteral("insert"), {}, {}, key.text(), value, [this] { m_cache.post(); }))
            m_own.insert(key, value);
    }

    void editOwn()
    {
        if (m_own.isEmpty())
            return insertOwn();
        const auto row = std::next(m_own.cbegin(), m_random.bounded(int(m_own.size())));
        const Key before = row.key();
        const QString beforeValue = row.value();
        if (!locate(before))
            throw std::runtime_error("an own row is missing from the cache: " + before.text().toStdString());
        // Every other edit moves the row to a new track, which the window
        // checks against the table first.
        const Key after = m_random.bounded(2) ? newOwnKey() : before;
        const QString value = newValue();
        type("MM", after.mm);
        type("INV_WORD", after.track);
        type("INV_NOE", value);
        if (save(QStringLiteral("edit"), before.text(), beforeValue, after.text(), value, [this] { m_cache.post(); })) {
            m_own.remove(before);
            m_own.insert(after, value);
        }
    }

    void deleteOwn()
    {
        if (m_own.isEmpty())
            return insertOwn();
        const auto row = std::next(m_own.cbegin(), m_random.bounded(int(m_own.size())));
        const Key key = row.key();
        const QString value = row.value();
        if (!locate(key))
            throw std::runtime_error("an own row is missing from the cache: " + key.text().toStdString());
        if (save(QStringLiteral("delete"), key.text(), value, QStringLiteral("-"), QStringLiteral("-"),
                 [this] { m_cache.deleteRecord(); }))
            m_own.remove(key);
    }

    void editShared()
    {
        // Half the edits start from the table as it is now; the rest from
        // what this window read last, which other workers may have changed.
        if (m_random.bounded(2))
            refresh();
        const Key key{QStringLiteral("800"), QStringLiteral("01"),
                      QStringLiteral("S%1").arg(m_random.bounded(sharedRows))};
        if (!locate(key)) {
            // The row was committed before any window opened and is never
            // deleted. Read once more: back then, the server's read lacked
            // it; still missing, the cache lost it.
            const std::string missing = key.text().toStdString() + " (the cache held " +
                std::to_string(m_cache.recordCount()) + " rows, shared: " + sharedShown().toStdString() + ")";
            refresh();
            if (!locate(key))
                throw std::runtime_error("a shared row is missing from the cache, also read again: " + missing);
            ++serverMisses;
            std::printf("worker %d: the table as read lacked the shared row %s; read again, it was there\n", m_worker,
                        missing.c_str());
        }
        const QString before = shown("INV_NOE");
        const QString value = newValue();
        type("INV_NOE", value);
        save(QStringLiteral("shared"), key.text(), before, key.text(), value, [this] { m_cache.post(); });
    }

    // Runs `change` and logs it; true when the window reported it saved.
    template <typename Change>
    bool save(const QString &kind, const QString &keyBefore, const QString &before, const QString &keyAfter,
              const QString &after, Change change)
    {
        const int records = m_cache.recordCount();
        QString outcome = QStringLiteral("saved");
        QString message;
        try {
            change();
            ++saved;
        } catch (const DravikError &error) {
            ++refused;
            message = error.message();
            message.replace(QLatin1Char('\n'), QLatin1Char(' '));
            outcome = keptAfterRefusal(kind, after, records) ? QStringLiteral("refused") : QStringLiteral("lost");
            refresh();
        }
        m_log << kind << '\t' << (keyBefore.isEmpty() ? QStringLiteral("-") : keyBefore) << '\t'
              << (before.isEmpty() ? QStringLiteral("-") : before) << '\t' << keyAfter << '\t' << after << '\t'
              << outcome << '\t' << message << '\n';
        return outcome == QLatin1String("saved");
    }

    // A refused save leaves the row as typed for correction; a refused
    // delete leaves the row in place.
    bool keptAfterRefusal(const QString &kind, const QString &typed, int records) const
    {
        if (kind == QLatin1String("delete"))
            return m_cache.state() == DataState::Browse && m_cache.recordCount() == records;
        return m_cache.state() != DataState::Browse && shown("INV_NOE") == typed;
    }

    TFormDravik &m_form;
    TClientDataSet &m_cache;
    const int m_worker;
    QRandomGenerator m_random;
    QTextStream &m_log;
    QMap<Key, QString> m_own;
    int m_next = 0;
    int m_operation = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 6) {
        std::fprintf(stderr, "usage: conflict_worker <settings dir> <worker> <operations> <seed> <log file>\n");
        return 2;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, arguments[1]);
    const int worker = arguments[2].toInt();
    const int operations = arguments[3].toInt();
    const quint32 seed = arguments[4].toUInt();
    QFile logFile(arguments[5]);
    if (!logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[5]));
        return 2;
    }
    QTextStream log(&logFile);

    // A box nobody expects (the duplicate warning, an error box) must not
    // hold the run: it is noted and closed.
    int unexpectedBoxes = 0;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++unexpectedBoxes;
            modal->reject();
        }
    });
    boxes.start(50);

    try {
        TFormDravik form(nullptr);
        form.show();
        Worker run(form, worker, seed, log);
        QElapsedTimer clock;
        clock.start();
        run.run(operations);
        log.flush();
        std::printf("worker %d: %d operations, %d saved, %d refused, %d unexpected boxes, %d reads of the "
                    "table, %d of them lacking a row, in %lld ms\n",
                    worker, operations, run.saved, run.refused, unexpectedBoxes, run.reads, run.serverMisses,
                    clock.elapsed());
    } catch (const DravikError &error) {
        std::fprintf(stderr, "worker %d: %s\n", worker, qPrintable(error.message()));
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "worker %d: %s\n", worker, error.what());
        return 1;
    }
    return unexpectedBoxes == 0 ? 0 : 1;
}
