#include "platform/util/interned_record_array.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plat {

InternedRecordArray::InternedRecordArray(uint32_t elementSize)
    : elementSize_(elementSize == 0 ? 1 : elementSize), ids_(sizeof(uint32_t)), pool_(elementSize_) {}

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

uint32_t InternedRecordArray::Insert(uint32_t index, const void* src, uint32_t n) {
    if (n == 0 || src == nullptr || index > Count() || n > RecordArray::kMaxCount - Count()) return 0;
    const auto* in = static_cast<const uint8_t*>(src);
    uint32_t ids[kIdChunk];
    uint32_t done = 0;
    try {
        while (done < n) {
            const uint32_t chunk = std::min(n - done, kIdChunk);
            AcquireAll(in + static_cast<size_t>(done) * elementSize_, chunk, ids);
            if (ids_.Insert(index + done, ids, chunk) != chunk) {
                ReleaseAll(ids, chunk);
                throw std::bad_alloc();
            }
            done += chunk;
        }
    } catch (const std::bad_alloc&) {
        Delete(index, done);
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
    uint32_t ids[kIdChunk];
    std::fill_n(ids, kIdChunk, id);
    uint32_t done = 0;
    while (done < n) {
        const uint32_t chunk = std::min(n - done, kIdChunk);
        if (ids_.Insert(index + done, ids, chunk) != chunk) break;
        done += chunk;
    }
    // One use for each element inserted, in place of the one the lookup took.
    pool_.AddUses(id, done);
    pool_.Release(id);
    if (done == n) return n;
    Delete(index, done);
    return 0;
}

uint32_t InternedRecordArray::Delete(uint32_t index, uint32_t n) {
    if (index >= Count()) return 0;
    n = std::min(n, Count() - index);
    uint32_t ids[kIdChunk];
    for (uint32_t done = 0; done < n;) {
        const uint32_t got = ids_.Read(index + done, ids, std::min(n - done, kIdChunk));
        ReleaseAll(ids, got);
        done += got;
    }
    return ids_.Delete(index, n);
}

uint32_t InternedRecordArray::Read(uint32_t index, void* dst, uint32_t n) const {
    if (index >= Count() || dst == nullptr) return 0;
    n = std::min(n, Count() - index);
    auto* out = static_cast<uint8_t*>(dst);
    uint32_t ids[kIdChunk];
    uint32_t done = 0;
    while (done < n) {
        const uint32_t got = ids_.Read(index + done, ids, std::min(n - done, kIdChunk));
        if (got == 0) break;
        for (uint32_t i = 0; i < got; ++i) {
            std::memcpy(out + static_cast<size_t>(done + i) * elementSize_, pool_.Get(ids[i]), elementSize_);
        }
        done += got;
    }
    return done;
}

uint32_t InternedRecordArray::Overwrite(uint32_t index, const void* src, uint32_t n) {
    if (index >= Count() || src == nullptr) return 0;
    n = std::min(n, Count() - index);
    const auto* in = static_cast<const uint8_t*>(src);
    uint32_t oldIds[kIdChunk];
    uint32_t newIds[kIdChunk];
    uint32_t done = 0;
    while (done < n) {
        const uint32_t chunk = ids_.Read(index + done, oldIds, std::min(n - done, kIdChunk));
        // The new records are taken before the old ones are given back, so that a record
        // written over itself keeps its number.
        try {
            AcquireAll(in + static_cast<size_t>(done) * elementSize_, chunk, newIds);
        } catch (const std::bad_alloc&) {
            break;
        }
        ids_.Overwrite(index + done, newIds, chunk);
        ReleaseAll(oldIds, chunk);
        done += chunk;
    }
    return done;
}

void InternedRecordArray::Clear() {
    ids_.Clear();
    pool_.Clear();
}

}  // namespace plat
