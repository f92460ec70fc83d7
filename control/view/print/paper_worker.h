#pragma once
// One worker thread that runs the caller's tasks one at a time while the caller waits: a
// foreground print draws every paper on it, so that a paper costs no thread of its own.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vlk {

class CPaperWorker {
public:
    CPaperWorker() = default;
    ~CPaperWorker();
    CPaperWorker(const CPaperWorker&) = delete;
    CPaperWorker& operator=(const CPaperWorker&) = delete;

    // Runs the task on the worker (started on the first call) and returns when it has ended.
    // False, the task not run, when the thread cannot be started. The task must not throw.
    [[nodiscard]] bool Run(const std::function<void()>& task);

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* task_ = nullptr;  // the task handed over and not yet ended
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vlk
