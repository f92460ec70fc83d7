#pragma once
// One run of the line flow: the lines of an area are built from a line on, the first into the
// box that holds it and each later one into the box the layout cursor moves on to, at the top
// that follows the line before it (the first line of a box at the top of the box). A line whose
// bottom passes the bottom of its box ends the box; the cursor moves on to the next column or
// ends the page, and the line starts the next box. A line ended by a page break ends the page
// of its body column. The run ends when the text ends, or at the end of a page for the
// pagination's end marker.

#include <cstdint>

namespace vlk {

class CAAreaLayout;
class CALayoutCursor;

class CALineFlowRun {
public:
    // End arguments of Run.
    static constexpr int32_t kToTextEnd = -1;  // across pages until the text ends
    static constexpr int32_t kToPageEnd = -2;  // until a page is full (the pagination's end marker)

    // Both borrowed; the cursor is the area's.
    CALineFlowRun(CAAreaLayout& area, CALayoutCursor& cursor) : area_(area), cursor_(cursor) {}

    // Lays out from line `first`. 1 when the text ended (out: the line after the last one);
    // 0 when the run stopped at a page end (out: the line that starts the next page), when no
    // box holds a line or a line could not be built (out: that line).
    [[nodiscard]] int Run(int32_t first, int32_t end, int32_t& out);

    // What the run found where it stopped at a page end: the line that starts the next page
    // had been laid out before with the start and paragraph state that the run gave it (the
    // layout after it is still good).
    bool CaughtUp() const { return caughtUp_; }
    int32_t LinesBuilt() const { return built_; }

private:
    // Gives the line after a built one its start and paragraph state; records whether an
    // earlier layout had it the same.
    [[nodiscard]] bool PrepareNextLine(int32_t index, int32_t start, bool paragraphStart);

    CAAreaLayout& area_;
    CALayoutCursor& cursor_;
    int32_t built_ = 0;
    bool caughtUp_ = false;
};

}  // namespace vlk
