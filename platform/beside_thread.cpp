/*
 * Runs the tasks one at a time on a single thread, the earliest due first, so a long run delays
 * the others. The task table is shared under mutex_, which is released while a task runs. The
 * condition changed_ serves both sides: it wakes run() when a task is added or the object ends,
 * and wakes stop() when a run is over.
 */
#include "platform/beside_thread.h"

#include <algorithm>
#include <utility>

namespace platform {

BesideThread::~BesideThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
        tasks_.clear();
    }
    changed_.notify_all();
    // Joined with the mutex released: run() must take it again to see ending_ and leave its loop.
    if (thread_.joinable()) thread_.join();
}

int BesideThread::start(std::chrono::milliseconds interval, Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int id = next_id_++;
    // At least 1 ms, so an interval of zero or less cannot keep the thread spinning.
    const auto period = std::max(interval, std::chrono::milliseconds{1});
    tasks_[id] = Entry{period, std::move(task), Clock::now() + period};
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    changed_.notify_all();
    return id;
}

void BesideThread::stop(int id) {
    std::unique_lock<std::mutex> lock(mutex_);
    tasks_.erase(id);
    // The entry is already gone, so no new run can begin. A task that stopped itself would wait
    // here for its own end.
    changed_.wait(lock, [&] { return running_ != id; });
}

void BesideThread::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!ending_) {
        auto next = std::min_element(
            tasks_.begin(), tasks_.end(),
            [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
        if (next == tasks_.end()) {
            changed_.wait(lock);
            continue;
        }
        // A copy: the task may be stopped (its entry gone) while the thread waits.
        const Clock::time_point due = next->second.due;
        if (due > Clock::now()) {
            changed_.wait_until(lock, due);
            continue;
        }
        const int id = next->first;
        Task task = next->second.task;
        running_ = id;
        lock.unlock();
        bool done = true;
        try {
            done = task();
        } catch (...) {
            // A task that fails is done: nothing else would end it.
        }
        lock.lock();
        running_ = 0;
        // Looked up afresh, because stop() or the destructor may have removed the entry during the
        // run.
        auto it = tasks_.find(id);
        if (it != tasks_.end()) {
            if (done) {
                tasks_.erase(it);
            } else {
                it->second.due = Clock::now() + it->second.interval;
            }
        }
        changed_.notify_all();
    }
}

}  // namespace platform
