/*
 * Keeps an atomic count that stops at 0.
 */
#include "platform/base/ole_app_lock.h"

namespace plat {

void COleAppLock::Lock() { count_.fetch_add(1, std::memory_order_relaxed); }

void COleAppLock::Unlock() {
    uint32_t count = count_.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so the zero test runs again on the newer value.
    while (count > 0 && !count_.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
    }
}

uint32_t COleAppLock::Count() const { return count_.load(std::memory_order_relaxed); }

}  // namespace plat
