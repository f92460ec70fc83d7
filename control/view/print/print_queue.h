#pragma once
// The control's queue of background print jobs: jobs run one at a time in arrival order,
// because only the head job is ever resumed. A job's thread removes its job when it ends, which
// deletes the job and resumes the next one. One lock guards the list; a condition variable
// tells the waiters when a job leaves.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vlk {

class CPrintJob;

class CPrintQueue {
public:
    CPrintQueue() = default;
    // Stops every job and waits until every job thread has ended.
    ~CPrintQueue();
    CPrintQueue(const CPrintQueue&) = delete;
    CPrintQueue& operator=(const CPrintQueue&) = delete;

    // Appends the job (the queue owns it from now on): 1, or 0 when memory runs out (the
    // caller keeps it).
    [[nodiscard]] int Add(CPrintJob* job);
    // Deletes the job, removes its entry and resumes the next job: 1. Called by the job's
    // thread as its last step.
    int Remove(CPrintJob* job);
    // Resumes the head job: its result, 1 when the queue is empty.
    int ResumeFirst();
    // Stops the head job when there is one: 1.
    int StopCurrent();
    // Stops every job, then waits until the queue is empty: 1.
    int StopAll();
    // Waits until every job has ended, without stopping them.
    void WaitUntilEmpty();
    // The number of jobs (16-bit, as the automation side reads it).
    int16_t GetCount() const;

private:
    // Joins the threads of the jobs that have left (outside the lock).
    void JoinFinished();

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<CPrintJob*> jobs_;
    std::vector<std::thread> finished_;
};

}  // namespace vlk
