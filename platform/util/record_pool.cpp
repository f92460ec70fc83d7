/*
 * Maps record bytes to small numbers through a table whose slots hold number + 1, so that 0 can
 * mean empty. Acquire makes room in the table first, then probes it, and either counts one more
 * use or takes a number, a freed one before a new one. Release finds the slot again by the
 * record's own bytes, which stay in place until the number is reused. Growing moves slots but
 * never changes a number.
 */
#include "platform/util/record_pool.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {
constexpr size_t kFirstSlots = 16;
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
}  // namespace

uint64_t RecordPool::Hash(const uint8_t* record) const {
    uint64_t hash = recordSize_;
    uint32_t at = 0;
    for (; at + 8 <= recordSize_; at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, record + at, 8);
        hash = (hash ^ word) * kMix;
        hash ^= hash >> 29;
    }
    for (; at < recordSize_; ++at) hash = (hash ^ record[at]) * kMix;
    return hash ^ (hash >> 32);
}

size_t RecordPool::FindSlot(const uint8_t* record) const {
    const size_t mask = slots_.size() - 1;
    // The mask wraps the probe round the table. The loop ends because at least half the slots are
    // empty.
    for (size_t slot = Hash(record) & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = slots_[slot];
        if (held == 0 || std::memcmp(Get(held - 1), record, recordSize_) == 0) return slot;
    }
}

void RecordPool::Grow() {
    // The first call gives 16 slots and room for 8 numbers; the ninth distinct record doubles
    // both. The new table is filled aside, so a failed allocation leaves the old one in use.
    std::vector<uint32_t> slots(std::max(kFirstSlots, 2 * slots_.size()), 0);
    // Numbers never outgrow half the slots, so freeing one never needs memory.
    const size_t idRoom = slots.size() / 2;
    records_.reserve(idRoom * recordSize_);
    uses_.reserve(idRoom);
    freeIds_.reserve(idRoom);
    const size_t mask = slots.size() - 1;
    for (uint32_t id = 0; id < uses_.size(); ++id) {
        if (uses_[id] == 0) continue;
        size_t slot = Hash(Get(id)) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = id + 1;
    }
    slots_ = std::move(slots);
}

uint32_t RecordPool::Acquire(const uint8_t* record) {
    // This comes before the lookup because FindSlot needs a table that is not empty.
    if (2 * (static_cast<size_t>(live_) + 1) > slots_.size()) Grow();
    const size_t slot = FindSlot(record);
    if (slots_[slot] != 0) {
        const uint32_t id = slots_[slot] - 1;
        ++uses_[id];
        return id;
    }
    uint32_t id = 0;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        // Grow kept room for half the slots' worth of numbers, so these cannot fail.
        id = static_cast<uint32_t>(uses_.size());
        uses_.push_back(0);
        records_.resize(records_.size() + recordSize_);
    }
    std::memcpy(records_.data() + static_cast<size_t>(id) * recordSize_, record, recordSize_);
    uses_[id] = 1;
    slots_[slot] = id + 1;
    ++live_;
    return id;
}

void RecordPool::Release(uint32_t id, uint32_t n) {
    uses_[id] -= n;
    if (uses_[id] > 0) return;
    RemoveSlot(FindSlot(Get(id)));
    freeIds_.push_back(id);
    --live_;
}

void RecordPool::RemoveSlot(size_t slot) {
    // Linear probing: records after the hole that may live in it move back into it.
    const size_t mask = slots_.size() - 1;
    size_t hole = slot;
    for (size_t next = (hole + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
        const size_t home = Hash(Get(slots_[next] - 1)) & mask;
        // A record may move only if the hole lies on its path from its home slot. With 16 slots,
        // the hole at 15 and a record at 1, home 14 gives 3 >= 2 and moves, while home 0 gives 1
        // >= 2 and stays.
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = 0;
}

void RecordPool::Clear() {
    records_ = {};
    uses_ = {};
    freeIds_ = {};
    slots_ = {};
    live_ = 0;
}

}  // namespace plat
