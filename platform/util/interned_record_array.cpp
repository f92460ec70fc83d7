/*
 * Stores each element as a pool number: ids_ holds the numbers in element order, and pool_ holds
 * the records behind them with a count of uses. Between calls, each element in ids_ accounts for
 * one use in the pool. Insertion therefore takes the uses first, places the numbers second and
 * gives the uses back when placing fails, while removal gives them back run by run. Insert and
 * Overwrite work in chunks of at most kIdChunk records, which bounds the numbers kept on the
 * stack.
 */
#include "platform/util/interned_record_array.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plat {

// The pool is built from the member rather than the argument, so that a size of 0 becomes 1 in
// both; this needs elementSize_ to be declared before pool_.
InternedRecordArray::InternedRecordArray(uint32_t elementSize)
    : elementSize_(elementSize == 0 ? 1 : elementSize), pool_(elementSize_) {}

void InternedRecordArray::AcquireAll(const uint8_t* records, uint32_t n, uint32_t* ids) {
    uint32_t done = 0;
    try {
        for (; done < n; ++done) {
            const uint8_t* record = records + static_cast<size_t>(done) * elementSize_;
            if (done > 0 && std::memcmp(record, record - elementSize_, elementSize_) == 0) {
                ids[done] = ids[done - 1];
                pool_.AddUse(ids[done]);
            } else {
                ids[done] = pool_.Acquire(record);
            }
        }
    } catch (const std::bad_alloc&) {
        ReleaseAll(ids, done);
        throw;
    }
}

void InternedRecordArray::ReleaseAll(const uint32_t* ids, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) pool_.Release(ids[i]);
}

// The numbers 7 7 9 go in as a run of two at index and a run of one at index + 2. On failure the
// runs already placed are taken out without touching the pool, because the callers then release
// the whole chunk.
bool InternedRecordArray::InsertIds(uint32_t index, const uint32_t* ids, uint32_t n) {
    uint32_t done = 0;
    while (done < n) {
        uint32_t same = 1;
        while (done + same < n && ids[done + same] == ids[done]) ++same;
        if (!ids_.Insert(index + done, ids[done], same)) {
            // The numbers already in stay with their uses: the removal gives those back, and
            // the caller gives back the rest.
            ids_.Delete(index, done, [](uint32_t, uint32_t) {});
            return false;
        }
        done += same;
    }
    return true;
}

uint32_t InternedRecordArray::RemoveIds(uint32_t index, uint32_t n) {
    return ids_.Delete(index, n, [this](uint32_t id, uint32_t count) { pool_.Release(id, count); });
}

uint32_t InternedRecordArray::Insert(uint32_t index, const void* src, uint32_t n) {
    // The count is compared with the room left, since a sum of the two could wrap.
    if (n == 0 || src == nullptr || index > Count() || n > RecordArray::kMaxCount - Count()) return 0;
    const auto* in = static_cast<const uint8_t*>(src);
    uint32_t ids[kIdChunk];
    uint32_t done = 0;
    try {
        while (done < n) {
            const uint32_t chunk = std::min(n - done, kIdChunk);
            AcquireAll(in + static_cast<size_t>(done) * elementSize_, chunk, ids);
            if (!InsertIds(index + done, ids, chunk)) {
                ReleaseAll(ids, chunk);
                throw std::bad_alloc();
            }
            done += chunk;
        }
    } catch (const std::bad_alloc&) {
        // Takes out the chunks already placed, along with their uses. For 600 records the chunks
        // are 256, 256 and 88, so a failure in the third removes 512 elements.
        RemoveIds(index, done);
        return 0;
    }
    return n;
}

uint32_t InternedRecordArray::InsertCopies(uint32_t index, const void* record, uint32_t n) {
    if (n == 0 || record == nullptr || index > Count() || n > RecordArray::kMaxCount - Count()) return 0;
    uint32_t id = 0;
    try {
        id = pool_.Acquire(static_cast<const uint8_t*>(record));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!ids_.Insert(index, id, n)) {
        pool_.Release(id);
        return 0;
    }
    // One use for each element, the lookup's among them.
    pool_.AddUses(id, n - 1);
    return n;
}

uint32_t InternedRecordArray::Delete(uint32_t index, uint32_t n) { return RemoveIds(index, n); }

uint32_t InternedRecordArray::Read(uint32_t index, void* dst, uint32_t n) const {
    if (dst == nullptr) return 0;
    auto* out = static_cast<uint8_t*>(dst);
    // The output pointer is captured by reference, so each run continues where the one before it
    // ended.
    return ids_.ReadRuns(index, n, [&](uint32_t id, uint32_t count) {
        const uint8_t* record = pool_.Get(id);
        for (uint32_t i = 0; i < count; ++i, out += elementSize_) std::memcpy(out, record, elementSize_);
    });
}

uint32_t InternedRecordArray::Overwrite(uint32_t index, const void* src, uint32_t n) {
    if (index >= Count() || src == nullptr) return 0;
    // Cut to the elements that exist, so that overwriting never lengthens the array.
    n = std::min(n, Count() - index);
    const auto* in = static_cast<const uint8_t*>(src);
    uint32_t ids[kIdChunk];
    uint32_t done = 0;
    while (done < n) {
        const uint32_t chunk = std::min(n - done, kIdChunk);
        // The new records go in before the old ones go, so that a record written over itself
        // keeps its number and a refusal leaves the old elements in place.
        try {
            AcquireAll(in + static_cast<size_t>(done) * elementSize_, chunk, ids);
        } catch (const std::bad_alloc&) {
            break;
        }
        if (!InsertIds(index + done, ids, chunk)) {
            ReleaseAll(ids, chunk);
            break;
        }
        // The insertion moved the old elements up by chunk. Overwriting two elements at index 5
        // puts the new ones at 5 and 6 and removes those now at 7 and 8.
        RemoveIds(index + done + chunk, chunk);
        done += chunk;
    }
    return done;
}

void InternedRecordArray::Clear() {
    // Both are cleared together, since numbers left behind would refer to records that are gone.
    ids_.Clear();
    pool_.Clear();
}

}  // namespace plat
