#include "platform/base/ole_app_lock.h"

#include <atomic>

namespace plat {

namespace detail {

std::atomic<uint32_t>& OleAppLocks() {
    static std::atomic<uint32_t> locks{0};
    return locks;
}

}  // namespace detail

void OleLockApp() { detail::OleAppLocks().fetch_add(1, std::memory_order_relaxed); }

void OleUnlockApp() {
    auto& locks = detail::OleAppLocks();
    uint32_t count = locks.load(std::memory_order_relaxed);
    while (count > 0 && !locks.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
    }
}

uint32_t OleAppLockCount() { return detail::OleAppLocks().load(std::memory_order_relaxed); }

}  // namespace plat
