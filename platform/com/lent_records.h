#pragma once
// Records that an in-process caller lends to a control's method: a late-bound argument carries
// 32 bits, too few for an address, so the caller lends the record under a 32-bit handle for the
// length of the call and passes the handle (VT_I4); the control finds the record's bytes by it.
// A handle is never 0 and is not given again while the process runs; one that is not lent
// finds nothing, so a forged or stale number reaches no memory. Thread-safe.

#include <cstdint>
#include <mutex>
#include <span>
#include <unordered_map>

namespace plat {

class LentRecords {
public:
    // The handle of the record's bytes, lent until Return; 0 when handles are used up or
    // memory runs out.
    [[nodiscard]] uint32_t Lend(std::span<uint8_t> record);
    // The bytes lent under the handle; empty when it is not lent.
    [[nodiscard]] std::span<uint8_t> Find(uint32_t handle) const;
    void Return(uint32_t handle);

private:
    mutable std::mutex mutex_;
    std::unordered_map<uint32_t, std::span<uint8_t>> records_;
    uint32_t lastHandle_ = 0;
};

// The process's lent records.
LentRecords& TheLentRecords();

// One record lent for a scope.
class LentRecord {
public:
    explicit LentRecord(std::span<uint8_t> record) : handle_(TheLentRecords().Lend(record)) {}
    ~LentRecord() {
        if (handle_ != 0) TheLentRecords().Return(handle_);
    }
    LentRecord(const LentRecord&) = delete;
    LentRecord& operator=(const LentRecord&) = delete;
    // 0 when the record could not be lent.
    uint32_t Handle() const { return handle_; }

private:
    uint32_t handle_;
};

}  // namespace plat
