#pragma once
// A record array that keeps each distinct record once: every element is the number of a record
// in a pool of the distinct records in use, and the numbers are held as runs of equal numbers.
// Long texts carry the same attribute record over long runs, so they cost a few bytes a run and
// their distinct records instead of a whole record an element. The interface and its results
// are RecordArray's: every operation reports how many elements it handled, and an Insert that
// returns 0 changed nothing.

#include <cstdint>

#include "platform/util/record_array.h"
#include "platform/util/record_pool.h"
#include "platform/util/run_length_array.h"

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
    uint32_t ReadRuns(uint32_t index, uint32_t n, EmitRunFn emitRun) const {
        return ids_.ReadRuns(index, n, [&](uint32_t id, uint32_t count) { emitRun(pool_.Get(id), count); });
    }
    // Fewer than asked only when the pool cannot take a new distinct record.
    uint32_t Overwrite(uint32_t index, const void* src, uint32_t n);
    void Clear();

    uint32_t DistinctCount() const { return pool_.DistinctCount(); }
    // Runs of equal records held, for callers that check that storage stays compact.
    size_t RunCount() const { return ids_.RunCount(); }

private:
    // Records handed to the pool at a time, their numbers on the stack.
    static constexpr uint32_t kIdChunk = 256;

    // Takes a number for each of n records into ids (equal neighbours cost one lookup); on
    // failure gives back those taken and raises std::bad_alloc.
    void AcquireAll(const uint8_t* records, uint32_t n, uint32_t* ids);
    void ReleaseAll(const uint32_t* ids, uint32_t n);
    // Inserts the numbers before index, each stretch of equal ones as one run; false, with
    // nothing inserted, when the array cannot take them.
    [[nodiscard]] bool InsertIds(uint32_t index, const uint32_t* ids, uint32_t n);
    // Removes n elements from index, giving their uses back to the pool.
    uint32_t RemoveIds(uint32_t index, uint32_t n);

    uint32_t elementSize_;
    RunLengthArray ids_;
    RecordPool pool_;
};

}  // namespace plat
