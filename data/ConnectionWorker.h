#pragma once

#include "platform/CLocaleSnapshot.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QEventLoop;

namespace dravik {

// One call handed to a worker: what it runs and, once it has run, how it
// ended. The worker and the thread that waits share it, so that a call
// given up and left behind touches nothing but its own state.
class WorkerCall {
public:
    explicit WorkerCall(std::function<void()> task) : m_task(std::move(task)) {}

    // Runs the task on the worker and tells the waiting loop, if any.
    void run() noexcept;
    // Waits in `loop` until the call has run or something else ends the
    // loop; true once it has run.
    bool waitIn(QEventLoop &loop);
    // Blocks this thread until the call has run, at most `milliseconds`;
    // true once it has run. The first moments it watches without sleeping,
    // as most calls are over by then.
    bool waitFor(int milliseconds);
    // Rethrows the task's failure; call only once it has run.
    void rethrow() const;

private:
    std::function<void()> m_task;
    std::mutex m_mutex;
    std::condition_variable m_ranSignal;
    bool m_done = false;
    // The same, readable without the lock.
    std::atomic<bool> m_ran{false};
    std::exception_ptr m_failure;
    QEventLoop *m_waiting = nullptr;
};

// A thread of its own that runs calls one at a time, in the order handed
// over. Ending the worker lets the calls already handed over run and waits
// for them; abandoning it lets its thread finish them on its own, with no
// one waiting.
class ConnectionWorker {
public:
    ConnectionWorker();
    ~ConnectionWorker();

    ConnectionWorker(const ConnectionWorker &) = delete;
    ConnectionWorker &operator=(const ConnectionWorker &) = delete;

    std::shared_ptr<WorkerCall> start(std::function<void()> task);
    // Leaves the thread to end on its own after the calls handed over; the
    // worker can be destroyed at once after.
    void abandon();

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wakeUp;
        std::deque<std::shared_ptr<WorkerCall>> calls;
        std::atomic<bool> pending{false};
        bool stopping = false;
    };
    // Runs in the C locale the process had when the worker was made: a
    // login may run while an application object is created, which sets the
    // process's locale for a moment.
    static void serve(std::shared_ptr<Queue> queue, CLocaleSnapshot locale);
    void stop();

    std::shared_ptr<Queue> m_queue;
    std::thread m_thread;
};

} // namespace dravik
