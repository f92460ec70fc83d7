#pragma once
// What the last Delete and BackSpace removed, kept by the edit cursor for Undelete: runs of
// units with their 40-byte records, at most 200 units in all. Every edit other than Delete,
// BackSpace and Undelete empties it.

#include <cstdint>
#include <span>
#include <vector>

#include "control/textstore/text_attr_record.h"

namespace vlk {

class CUndeleteBuffer {
public:
    static constexpr int32_t kMaxUnits = 200;

    // Stores one removed run (direction 1 Delete, 0 BackSpace). A run that would bring the buffer
    // above kMaxUnits empties it instead and still succeeds; a run whose units and records differ
    // in length, or a failed allocation, empties it and fails.
    [[nodiscard]] bool Push(std::span<const char16_t> units, std::span<const CTextAttrRecord> records, int32_t direction);
    void Clear();
    bool IsEmpty() const { return runs_.empty(); }
    // The last run: its units, records and direction; false when the buffer is empty. DropLast
    // takes it out once it has gone back into the text.
    [[nodiscard]] bool PeekLast(std::vector<char16_t>& units, std::vector<CTextAttrRecord>& records,
                                int32_t& direction) const;
    void DropLast();
    // Every run in one sequence for a restore at the caret: the BackSpace runs first, the last
    // removed first (so that they stand as they stood before the caret), then the Delete runs
    // in the order they went; `before` is the count of units of the BackSpace runs. The buffer
    // keeps its runs.
    void RestoreAll(std::vector<char16_t>& units, std::vector<CTextAttrRecord>& records, int32_t& before) const;
    int32_t UnitCount() const { return static_cast<int32_t>(units_.size()); }

private:
    struct Run {
        int32_t start;
        int32_t count;
        int32_t direction;
    };
    std::vector<char16_t> units_;
    std::vector<CTextAttrRecord> records_;
    std::vector<Run> runs_;
};

}  // namespace vlk
