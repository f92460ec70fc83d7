/*
 * Holds the waiting jobs and, apart from them, the threads of jobs that have ended. A job's own
 * thread calls Remove, which cannot join itself, so it parks its thread object for a later Add,
 * WaitUntilEmpty or destructor to join.
 */
#include "control/view/print/print_queue.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "control/view/print/print_job.h"

namespace vlk {

CPrintQueue::~CPrintQueue() {
    (void)StopAll();
    // StopAll returns early on an empty list, yet parked threads may remain, and destroying a
    // joinable std::thread ends the program.
    JoinFinished();
}

int CPrintQueue::Add(CPrintJob* job) {
    JoinFinished();
    std::lock_guard guard(lock_);
    try {
        jobs_.push_back(job);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CPrintQueue::Remove(CPrintJob* job) {
    {
        std::lock_guard guard(lock_);
        if (job != nullptr) {
            // Taken out first, because deleting the job would destroy its still joinable thread.
            std::thread thread = job->TakeThread();
            delete job;
            // A thread that cannot be kept for joining runs to its end on its own.
            try {
                finished_.push_back(std::move(thread));
            } catch (const std::bad_alloc&) {
                if (thread.joinable()) thread.detach();
            }
        }
        jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
        changed_.notify_all();
    }
    (void)ResumeFirst();
    return 1;
}

int CPrintQueue::ResumeFirst() {
    std::lock_guard guard(lock_);
    if (jobs_.empty()) return 1;
    return jobs_.front()->Resume();
}

int CPrintQueue::StopCurrent() {
    std::lock_guard guard(lock_);
    if (!jobs_.empty()) (void)jobs_.front()->Stop();
    return 1;
}

int CPrintQueue::StopAll() {
    {
        std::lock_guard guard(lock_);
        if (jobs_.empty()) return 1;
        for (CPrintJob* job : jobs_) (void)job->Stop();
    }
    // Waits with the lock released, since Remove needs it.
    WaitUntilEmpty();
    return 1;
}

void CPrintQueue::WaitUntilEmpty() {
    {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [this] { return jobs_.empty(); });
    }
    JoinFinished();
}

int16_t CPrintQueue::GetCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int16_t>(std::min<size_t>(jobs_.size(), INT16_MAX));
}

void CPrintQueue::JoinFinished() {
    std::vector<std::thread> threads;
    {
        std::lock_guard guard(lock_);
        threads.swap(finished_);
    }
    // Joined without the lock: an ending thread may still need it in ResumeFirst.
    for (std::thread& thread : threads) {
        if (thread.joinable()) thread.join();
    }
}

}  // namespace vlk
