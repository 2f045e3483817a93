#pragma once
// One thread that runs tasks beside the window's thread, each at its own interval (counted from
// the end of its last run), until the task says it is done or is stopped. The thread starts
// with the first task and ends with the object.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

class BesideThread {
  public:
    using Task = std::function<bool()>;  // true: done, run no more

    BesideThread() = default;
    ~BesideThread();  // the tasks are dropped; a run under way ends first
    BesideThread(const BesideThread&) = delete;
    BesideThread& operator=(const BesideThread&) = delete;

    int start(std::chrono::milliseconds interval, Task task);
    // The task runs no more once this returns; a run under way ends first. Never from a task.
    void stop(int id);

  private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        std::chrono::milliseconds interval;
        Task task;
        Clock::time_point due;
    };

    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, Entry> tasks_;
    int next_id_ = 1;
    int running_ = 0;  // the task whose run is under way (0: none)
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace platform
