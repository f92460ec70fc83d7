#pragma once
// A record array that keeps each distinct record once: every element is a 4-byte number of a
// record in a pool of the distinct records in use. Long texts carry the same attribute record
// over long runs, so they cost a few bytes an element and their distinct records instead of a
// whole record an element. The interface and its results are RecordArray's: every operation
// reports how many elements it handled, and an Insert that returns 0 changed nothing.

#include <algorithm>
#include <cstdint>

#include "platform/util/record_array.h"
#include "platform/util/record_pool.h"

namespace plat {

class InternedRecordArray {
public:
    explicit InternedRecordArray(uint32_t elementSize);

    uint32_t ElementSize() const { return elementSize_; }
    uint32_t Count() const { return ids_.Count(); }

    [[nodiscard]] uint32_t Insert(uint32_t index, const void* src, uint32_t n);
    [[nodiscard]] uint32_t Append(const void* src, uint32_t n) { return Insert(Count(), src, n); }
    // Inserts n copies of one record before index, with the pool asked once.
    [[nodiscard]] uint32_t InsertCopies(uint32_t index, const void* record, uint32_t n);
    uint32_t Delete(uint32_t index, uint32_t n);
    [[nodiscard]] uint32_t Read(uint32_t index, void* dst, uint32_t n) const;
    // The records of [index, index + n) as runs of one record, each handed to
    // emitRun(const uint8_t* record, uint32_t count) in order; the number of elements handed out.
    template <class EmitRunFn>
    uint32_t ReadRuns(uint32_t index, uint32_t n, EmitRunFn emitRun) const;
    // Fewer than asked only when the pool cannot take a new distinct record.
    uint32_t Overwrite(uint32_t index, const void* src, uint32_t n);
    void Clear();

    uint32_t DistinctCount() const { return pool_.DistinctCount(); }

private:
    // Numbers handled at a time, on the stack.
    static constexpr uint32_t kIdChunk = 256;

    // Takes a number for each of n records into ids (equal neighbours cost one lookup); on
    // failure gives back those taken and raises std::bad_alloc.
    void AcquireAll(const uint8_t* records, uint32_t n, uint32_t* ids);
    void ReleaseAll(const uint32_t* ids, uint32_t n);

    uint32_t elementSize_;
    RecordArray ids_;
    RecordPool pool_;
};

template <class EmitRunFn>
uint32_t InternedRecordArray::ReadRuns(uint32_t index, uint32_t n, EmitRunFn emitRun) const {
    if (index >= Count()) return 0;
    n = std::min(n, Count() - index);
    uint32_t ids[kIdChunk];
    uint32_t runId = 0;
    uint32_t runLength = 0;
    uint32_t done = 0;
    while (done < n) {
        const uint32_t got = ids_.Read(index + done, ids, std::min(n - done, kIdChunk));
        if (got == 0) break;
        for (uint32_t i = 0; i < got; ++i) {
            if (runLength > 0 && ids[i] == runId) {
                ++runLength;
                continue;
            }
            if (runLength > 0) emitRun(pool_.Get(runId), runLength);
            runId = ids[i];
            runLength = 1;
        }
        done += got;
    }
    if (runLength > 0) emitRun(pool_.Get(runId), runLength);
    return done;
}

}  // namespace plat
