#pragma once

#include "base/Handles.h"

#include <windows.h>

#include <atomic>

namespace quor {

// A thread object: `run` is the thread body, `start` creates the thread and
// `stop` asks it to end through a polled flag and waits for it. A derived class
// must call `stop` in its own destructor, because once it is destroyed its run
// can no longer be executed safely; the base destructor calls it again as a
// last resort.
class WorkerThread {
public:
    WorkerThread() = default;
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    virtual void run() = 0;

    // Creates the thread, running at once. False when a previous thread of this
    // object still runs or the thread cannot be created.
    bool start(int parameter = 0);
    // Waits for the thread without a time limit; returns at once without one.
    void wait();
    // Sets the stop flag, waits for the thread and forgets it.
    void stop();
    // Only sets the stop flag.
    void requestStop() { m_stop.store(1); }
    // Whether a started thread has not ended yet.
    bool isRunning() const { return m_thread && WaitForSingleObject(m_thread.get(), 0) == WAIT_TIMEOUT; }

    bool isStopRequested() const { return m_stop.load() != 0; }
    bool hasThread() const { return m_thread.valid(); }
    DWORD threadId() const { return m_threadId; }
    int parameter() const { return m_start.parameter; }

private:
    static DWORD WINAPI threadProc(LPVOID argument);

    KernelHandle m_thread;
    std::atomic<int> m_stop{0};
    DWORD m_threadId = 0;
    struct StartBlock {
        WorkerThread* self = nullptr;
        int parameter = 0;
    } m_start;
};

} // namespace quor
