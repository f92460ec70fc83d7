#pragma once
// A record array that keeps each distinct record once: every element is a 4-byte number of a
// record in a pool of the distinct records in use. Long texts carry the same attribute record
// over long runs, so they cost a few bytes an element and their distinct records instead of a
// whole record an element. The interface and its results are RecordArray's: every operation
// reports how many elements it handled, and an Insert that returns 0 changed nothing.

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
    uint32_t Delete(uint32_t index, uint32_t n);
    [[nodiscard]] uint32_t Read(uint32_t index, void* dst, uint32_t n) const;
    // Fewer than asked only when the pool cannot take a new distinct record.
    uint32_t Overwrite(uint32_t index, const void* src, uint32_t n);
    void Clear();

    uint32_t DistinctCount() const { return pool_.DistinctCount(); }

private:
    // Takes a number for each of n records into ids (equal neighbours cost one lookup); on
    // failure gives back those taken and raises std::bad_alloc.
    void AcquireAll(const uint8_t* records, uint32_t n, uint32_t* ids);
    void ReleaseAll(const uint32_t* ids, uint32_t n);

    uint32_t elementSize_;
    RecordArray ids_;
    RecordPool pool_;
};

}  // namespace plat
