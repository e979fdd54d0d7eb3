#include "data/ConnectionWorker.h"

#include "platform/CLocaleSnapshot.h"
#include "platform/LibraryPin.h"

#include <QEventLoop>

#include <chrono>

namespace dravik {

namespace {

// Falling asleep and being woken costs more than a short call to the
// server takes, on a busy machine many times more: a thread that expects
// the other one any moment watches for it a little while first.
template <typename Ready>
bool watchWithoutSleeping(std::chrono::microseconds watchFor, Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + watchFor;
    while (std::chrono::steady_clock::now() < until) {
        if (ready())
            return true;
        std::this_thread::yield();
    }
    return ready();
}

} // namespace

void WorkerCall::run() noexcept
{
    std::exception_ptr failure;
    try {
        m_task();
    } catch (...) {
        failure = std::current_exception();
    }
    // What the task holds goes here, on the worker, whoever waits.
    m_task = nullptr;
    const std::lock_guard lock(m_mutex);
    m_failure = failure;
    m_done = true;
    m_ran.store(true, std::memory_order_release);
    m_ranSignal.notify_all();
    // The waiting thread clears this before its loop goes, under the same
    // lock, so the loop is alive while the quit is posted to it.
    if (m_waiting)
        QMetaObject::invokeMethod(m_waiting, &QEventLoop::quit, Qt::QueuedConnection);
}

bool WorkerCall::waitIn(QEventLoop &loop)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_done)
            return true;
        m_waiting = &loop;
    }
    loop.exec();
    const std::lock_guard lock(m_mutex);
    m_waiting = nullptr;
    return m_done;
}

bool WorkerCall::waitFor(int milliseconds)
{
    // A save's round trips take about a millisecond: the window waits that
    // long without an event loop, whose wake-up would cost as much again.
    if (watchWithoutSleeping(std::chrono::microseconds(3000), [this] { return m_ran.load(std::memory_order_acquire); }))
        return true;
    std::unique_lock lock(m_mutex);
    return m_ranSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_done; });
}

void WorkerCall::rethrow() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

ConnectionWorker::ConnectionWorker() : m_queue(std::make_shared<Queue>()), m_thread(serve, m_queue, CLocaleSnapshot())
{
}

ConnectionWorker::~ConnectionWorker()
{
    if (m_thread.joinable()) {
        stop();
        m_thread.join();
    }
}

std::shared_ptr<WorkerCall> ConnectionWorker::start(std::function<void()> task)
{
    auto call = std::make_shared<WorkerCall>(std::move(task));
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->calls.push_back(call);
        m_queue->pending.store(true, std::memory_order_release);
    }
    m_queue->wakeUp.notify_one();
    return call;
}

void ConnectionWorker::abandon()
{
    // The thread left behind runs this library's code after whoever loaded
    // it may have let it go.
    LibraryPin::keepLoaded();
    stop();
    m_thread.detach();
}

void ConnectionWorker::stop()
{
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
    }
    m_queue->wakeUp.notify_one();
}

void ConnectionWorker::serve(std::shared_ptr<Queue> queue, CLocaleSnapshot locale)
{
    const CLocaleSnapshot::InUse inLocale(locale);
    for (;;) {
        std::shared_ptr<WorkerCall> call;
        // The next call of an action usually follows at once.
        watchWithoutSleeping(std::chrono::microseconds(500),
                             [&queue] { return queue->pending.load(std::memory_order_acquire); });
        {
            std::unique_lock lock(queue->mutex);
            queue->wakeUp.wait(lock, [&queue] { return queue->stopping || !queue->calls.empty(); });
            if (queue->calls.empty())
                return;
            call = std::move(queue->calls.front());
            queue->calls.pop_front();
            queue->pending.store(!queue->calls.empty(), std::memory_order_release);
        }
        call->run();
    }
}

} // namespace dravik
