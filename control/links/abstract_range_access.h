#pragma once
// How the editing engine, the summary, the select list and the area contexts reach the
// document's abstract ranges: bound to a control, it finds the document model's table on each
// call (so it never holds a table that another caller has deleted). The operations that add or
// read ranges make the table when it is missing; those that only test or remove do not.

#include <cstdint>

#include "control/links/abstract_range_table.h"

namespace vlk {

class CAbstractRangeAccess {
public:
    CAbstractRangeAccess() = default;
    virtual ~CAbstractRangeAccess() = default;

    // Binds to the control; 0 for a null control, else 1.
    [[nodiscard]] int32_t Bind(CVireonControl* control);

    // Made on demand: 1 or 0, the range or null, the index or -1.
    [[nodiscard]] int32_t AddRange(int32_t start, int32_t end, int16_t key);
    const AbstractRange* GetRange(int32_t index, int16_t key);
    int32_t FindRange(int32_t pos, int16_t key);
    // Never made: 0, false, and 0 for the removals, without a table.
    int32_t RangeCount(int16_t key);
    bool IsRangeStart(int32_t pos, int16_t key);
    // As CAbstractRangeTable::RemoveRanges.
    [[nodiscard]] int32_t RemoveRange(int16_t key, int32_t index);
    // Removes the range that holds pos: 1, or 0 when none does.
    [[nodiscard]] int32_t RemoveRangeAt(int16_t key, int32_t pos);

    // Whether pos is shown for the key: with no picked-out range at all, every position counts
    // as picked out; without a table nothing is hidden.
    bool IsInRange(int32_t pos, int16_t key);
    // Removes the whole group; a table left without groups is deleted by the document model.
    // As CAbstractRangeTable::RemoveRanges, 0 without a table.
    int32_t RemoveGroup(int16_t key);
    // Picks out the end-of-text unit of the body, so that it stays shown when only picked-out
    // contents are. 1 or 0.
    [[nodiscard]] int32_t MarkEndPickedOut();
    int32_t ClearHiddenRanges() { return RemoveGroup(CAbstractRangeTable::kHiddenBySelectList); }
    // After a load, each hidden range reaches to the end of the paragraph that holds its start;
    // a hidden range that starts at the end-of-text unit goes (and the ranges after it stay).
    void FitHiddenRangesAfterLoad();

private:
    CAbstractRangeTable* Table(bool create) const;
    CTextStore* BodyStore() const;

    CVireonControl* control_ = nullptr;
};

}  // namespace vlk
