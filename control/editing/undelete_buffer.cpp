/*
 * Keeps removed text as a stack of runs over two parallel arrays, so one index finds a unit and
 * its record. Push appends at the end and DropLast cuts there, which keeps the runs back to back,
 * while PeekLast and RestoreAll only copy out.
 */
#include "control/editing/undelete_buffer.h"

#include <new>

namespace vlk {

bool CUndeleteBuffer::Push(std::span<const char16_t> units, std::span<const CTextAttrRecord> records, int32_t direction) {
    if (units.size() != records.size()) {
        Clear();
        return false;
    }
    // The count held never passes kMaxUnits, so the room left is not negative before the cast:
    // with 190 held, 10 more fit and 11 do not.
    if (units.size() > static_cast<size_t>(kMaxUnits - UnitCount())) {
        Clear();
        return true;
    }
    try {
        // The run goes in first, while UnitCount() still gives its start index; a later throw
        // leaves the arrays unequal, hence the full Clear.
        runs_.push_back({UnitCount(), static_cast<int32_t>(units.size()), direction});
        units_.insert(units_.end(), units.begin(), units.end());
        records_.insert(records_.end(), records.begin(), records.end());
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    return true;
}

void CUndeleteBuffer::Clear() {
    units_.clear();
    records_.clear();
    runs_.clear();
}

bool CUndeleteBuffer::PeekLast(std::vector<char16_t>& units, std::vector<CTextAttrRecord>& records,
                               int32_t& direction) const {
    if (runs_.empty()) return false;
    const Run& run = runs_.back();
    units.assign(units_.begin() + run.start, units_.begin() + run.start + run.count);
    records.assign(records_.begin() + run.start, records_.begin() + run.start + run.count);
    direction = run.direction;
    return true;
}

void CUndeleteBuffer::DropLast() {
    if (runs_.empty()) return;
    const Run run = runs_.back();
    runs_.pop_back();
    units_.resize(static_cast<size_t>(run.start));
    records_.resize(static_cast<size_t>(run.start));
}

void CUndeleteBuffer::RestoreAll(std::vector<char16_t>& units, std::vector<CTextAttrRecord>& records,
                                 int32_t& before) const {
    units.clear();
    records.clear();
    const auto append = [&](const Run& run) {
        units.insert(units.end(), units_.begin() + run.start, units_.begin() + run.start + run.count);
        records.insert(records.end(), records_.begin() + run.start, records_.begin() + run.start + run.count);
    };
    // Backspacing "c" then "b" stores two runs; walking them backwards gives "bc" again, and
    // `before` becomes 2.
    for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) {
        if (run->direction == 0) append(*run);
    }
    before = static_cast<int32_t>(units.size());
    for (const Run& run : runs_) {
        if (run.direction != 0) append(run);
    }
}

}  // namespace vlk
