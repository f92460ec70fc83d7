#pragma once
// Objects handed between a library and its caller by number. Each handle is new (never
// reused), so an unknown, stale or forged handle is refused rather than followed. Every
// operation holds the table's lock: safe to use from several threads.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace plat {

template <class T>
class HandleTable {
public:
    // Keeps `value` under a new handle; 0 when memory runs out.
    uintptr_t Add(T value) {
        const std::lock_guard lock(mutex_);
        try {
            const uintptr_t handle = last_ + 1;
            items_.emplace(handle, std::move(value));
            last_ = handle;
            return handle;
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    // visit(object) for a live handle, under the lock, and its result; `missing` otherwise.
    template <class R, class Visit>
    R With(uintptr_t handle, R missing, Visit visit) {
        const std::lock_guard lock(mutex_);
        const auto found = items_.find(handle);
        return found != items_.end() ? visit(found->second) : missing;
    }
    // The live handles.
    size_t Count() {
        const std::lock_guard lock(mutex_);
        return items_.size();
    }
    // Lets the object go; false when the handle is not live.
    bool Remove(uintptr_t handle) {
        const std::lock_guard lock(mutex_);
        return items_.erase(handle) == 1;
    }

private:
    std::mutex mutex_;
    std::map<uintptr_t, T> items_;
    uintptr_t last_ = 0;
};

}  // namespace plat
