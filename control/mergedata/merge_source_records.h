#pragma once
// The record store of print merge: the records a merge-data source delivers, held in key order,
// each a run of UTF-16 units (fields separated by kFieldSeparator, every stored record ended by
// one) in one shared unit buffer. One record at a time is current, being filled.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

class CMergeRecordStore {
public:
    // A new record is refused at this count.
    static constexpr size_t kMaxRecords = 0x7FFFFFFF;

    // Frees every record and the buffer.
    void Clear();
    // Makes the record of the key current: an existing one loses its units, a new one is placed
    // at its key's position. False when the store is full or memory runs out.
    [[nodiscard]] bool BeginRecord(int32_t key);
    // Adds units at the end of the current record: the units added (0 without a current record,
    // or when memory runs out).
    size_t Append(std::span<const char16_t> units);
    // Finishes the current record and makes the record of the key current: false when absent.
    [[nodiscard]] bool Select(int32_t key);
    // Finishes the current record: no record is current.
    void EndRecord();

    size_t Count() const { return nodes_.size(); }
    // The units of the record of the key; nullopt when there is none.
    std::optional<std::u16string_view> Record(int32_t key) const;
    // The key of the first record whose key is not below key; nullopt when there is none.
    std::optional<int32_t> Find(int32_t key) const;

private:
    struct Node {
        int32_t key = 0;
        size_t offset = 0;  // in units of buffer_
        size_t length = 0;
    };
    size_t LowerBound(int32_t key) const;

    std::vector<Node> nodes_;  // in key order, offsets rising
    std::u16string buffer_;
    std::optional<size_t> current_;  // index into nodes_
};

// Stores the values of a read as records (the source's EmitValues): a record is begun before the
// first value of each, kRecordEnd is stored as kFieldSeparator and finishes the record; values
// after the last record end stay in an open record for the next call. Clears the store first.
class CMergeRecordWriter {
public:
    explicit CMergeRecordWriter(CMergeRecordStore& store) : store_(store) { store_.Clear(); }

    // False when a record cannot be begun or its values cannot be kept.
    [[nodiscard]] bool Put(std::span<const char16_t> values);
    // Values stored.
    size_t ValueCount() const { return valueCount_; }

private:
    CMergeRecordStore& store_;
    int32_t nextKey_ = 0;
    bool recordOpen_ = false;
    size_t valueCount_ = 0;
};

}  // namespace vlk
