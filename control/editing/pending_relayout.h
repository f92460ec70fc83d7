#pragma once
// The pending-relayout range of the edit cursor: fast typing inserts without a full relayout and
// adds the edited line here (the line itself is laid out at once); the next caret move or slow
// insertion flushes the range, which lays the lines out as far as the change reaches and queues
// the repaint of what moved.

#include <cstdint>
#include <limits>

namespace vlk {

class CParaCursor;

class CPendingRelayout {
public:
    static constexpr int32_t kNoLow = std::numeric_limits<int32_t>::max();
    static constexpr int32_t kNoHigh = std::numeric_limits<int32_t>::min();

    // The range's low bound is set.
    bool HasPending() const { return low_ != kNoLow; }
    int32_t Low() const { return low_; }
    int32_t High() const { return high_; }
    bool Failed() const { return failed_; }
    bool Changed() const { return changed_; }

    // Adds line b of the cursor's text and lays it out at once (a line of a ruled-line table
    // with its table, nothing else noted). A relayout that does not settle within b's paragraph
    // marks the range failed and changed; a changed line count marks it changed.
    void Add(CParaCursor& cursor, int32_t b);
    // Lays the range out when it needs it (failed, changed, or the line before may take text
    // back) and queues the repaint of the lines after it when the line count changed; then
    // nothing is pending. A cursor whose area layout may have been removed since it took it
    // forgets the range instead. true when the caller must place the caret again.
    [[nodiscard]] bool Flush(CParaCursor& cursor);
    // Forgets the range.
    void Clear();

private:
    int32_t low_ = kNoLow;
    int32_t high_ = kNoHigh;
    bool failed_ = false;
    bool changed_ = false;
};

}  // namespace vlk
