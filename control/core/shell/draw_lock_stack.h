#pragma once
// The control's draw-lock stack: a stack of lock values that serializes drawing between the
// user-interface thread and the threads that draw for it (foreground printing). A value with
// bit 0 set enters the stack's critical section on Push and leaves it on the matching Pop;
// values with bit 0 clear only mark nesting. Callers bracket a step with CDrawLockScope so that
// no exception can leave the lock held.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vlk {

class CVireonControl;

class CDrawLockStack {
public:
    CDrawLockStack() = default;
    CDrawLockStack(const CDrawLockStack&) = delete;
    CDrawLockStack& operator=(const CDrawLockStack&) = delete;

    // Enters the critical section when bit 0 of `value` is set (blocking until it is free; a
    // thread that already holds it enters again), then appends the value.
    void Push(int32_t value);
    // Removes the calling thread's latest entry and leaves the critical section when that
    // entry's bit 0 is set. Nothing when the thread has no entry: Pop never blocks.
    void Pop();
    // The number of entries of all threads.
    size_t GetSize() const;
    // The calling thread's entries, latest last.
    std::vector<int32_t> GetEntries() const;

private:
    struct Entry {
        std::thread::id thread;
        int32_t value;
    };

    std::recursive_mutex section_;
    mutable std::mutex entriesMutex_;
    std::vector<Entry> entries_;
};

// Pushes a value on construction and pops it on destruction.
class CDrawLockScope {
public:
    explicit CDrawLockScope(CDrawLockStack& stack, int32_t value = 1) : stack_(stack) { stack_.Push(value); }
    // The control's stack.
    explicit CDrawLockScope(CVireonControl& control, int32_t value = 1);
    ~CDrawLockScope() { stack_.Pop(); }
    CDrawLockScope(const CDrawLockScope&) = delete;
    CDrawLockScope& operator=(const CDrawLockScope&) = delete;

private:
    CDrawLockStack& stack_;
};

}  // namespace vlk
