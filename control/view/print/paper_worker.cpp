/*
 * Passes tasks to one reused thread through a single mutex-guarded pointer: Run publishes the
 * pointer and waits for it to become null, while Loop runs the task unlocked and then clears it,
 * so calls to Run must not overlap.
 */
#include "control/view/print/paper_worker.h"

#include <system_error>

namespace vlk {

CPaperWorker::~CPaperWorker() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool CPaperWorker::Run(const std::function<void()>& task) {
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&CPaperWorker::Loop, this);
        } catch (const std::system_error&) {
            return false;
        }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    changed_.notify_all();
    changed_.wait(lock, [this] { return task_ == nullptr; });
    return true;
}

void CPaperWorker::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return task_ != nullptr || stopping_; });
        if (task_ == nullptr) return;  // stopping with nothing handed over
        const std::function<void()>& task = *task_;
        lock.unlock();
        task();
        lock.lock();
        // Cleared only once the task has ended, because Run returns on this and the caller's
        // function may then be gone.
        task_ = nullptr;
        changed_.notify_all();
    }
}

}  // namespace vlk
