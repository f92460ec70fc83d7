/*
 * Keeps borrowed byte spans in one mutex-guarded table keyed by handle; a lender adds and removes
 * entries while a control looks them up.
 */
#include "platform/com/lent_records.h"

#include <limits>
#include <new>

namespace plat {

uint32_t LentRecords::Lend(std::span<uint8_t> record) {
    const std::lock_guard lock(mutex_);
    if (lastHandle_ == std::numeric_limits<uint32_t>::max()) return 0;
    try {
        // The counter moves only after the insert succeeds, so a failed allocation uses up no
        // handle.
        records_.emplace(lastHandle_ + 1, record);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return ++lastHandle_;
}

std::span<uint8_t> LentRecords::Find(uint32_t handle) const {
    const std::lock_guard lock(mutex_);
    const auto found = records_.find(handle);
    return found != records_.end() ? found->second : std::span<uint8_t>{};
}

void LentRecords::Return(uint32_t handle) {
    const std::lock_guard lock(mutex_);
    records_.erase(handle);
}

LentRecords& TheLentRecords() {
    static LentRecords records;
    return records;
}

}  // namespace plat
