#pragma once
// The lines at the ends of listed ranges as the ranges note them after a full re-derivation and
// check them after an edit: where a line starts, its length, page, place and build, its item
// count and the origin of the range's item on it. The ranges of a list share their end lines, so
// a reader kept for one walk over the list reads each line from the layout once, until a line
// is built again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "control/layout/pages/layout_point.h"

namespace vlk {

class CParaCursor;

// A line at one end of a range.
struct RangeEndLine {
    int32_t start = -1;
    int32_t length = 0;
    int32_t page = 0;
    // The line's build (CALayoutLine::Version; 0 unknown, for a line of a ruled table), its tops
    // in the page and draft views and the views it was read in (which its items are measured for).
    uint64_t version = 0;
    int32_t top = 0;
    int32_t draftTop = 0;
    bool draftView = false;
    bool printView = false;
    int32_t items = 0;     // the last own item (CParaCursor::GetLastLine)
    CALayoutPoint origin;  // of the range's item on the line
};

class CRangeEndLines {
public:
    // Reads through the cursor (borrowed). The texts the reader selects stay selected: it lives
    // for one walk, in which no text goes.
    explicit CRangeEndLines(CParaCursor& cursor) : cursor_(cursor) {}
    CRangeEndLines(const CRangeEndLines&) = delete;
    CRangeEndLines& operator=(const CRangeEndLines&) = delete;

    // The facts of a line of a text but its items (out's items and origin not read): false when
    // the line cannot be had.
    [[nodiscard]] bool ReadPlace(uint16_t textId, int32_t line, RangeEndLine& out);
    // All the facts of a line, with the origin of one of its items (clamped to the line's items
    // and the place past the last one): false when the line or its items cannot be had.
    [[nodiscard]] bool Read(uint16_t textId, int32_t line, int32_t item, RangeEndLine& out);
    // Whether a line of a text is negative or not shown (CParaTable::IsShown); false when the
    // text cannot be had.
    [[nodiscard]] bool IsHidden(uint16_t textId, int32_t line, bool draft);

private:
    // One line read from the layout, good while its text's lines were not built again.
    struct Line {
        uint16_t textId = 0;
        int32_t index = -1;
        uint32_t builds = 0;
        bool placed = false;  // the facts but the items were read
        bool loaded = false;  // the items were read too
        int shown = -1;       // CParaTable::IsShown, in the draft view when shownInDraft; -1 not asked
        bool shownInDraft = false;
        RangeEndLine facts;
        std::vector<CALayoutPoint> origins;  // items 0 to the item count
    };
    bool Select(uint16_t textId);
    // The cursor's text's count of line builds.
    uint32_t LineBuilds() const;
    // The kept line, or a slot for it that holds nothing read yet.
    Line& Find(uint16_t textId, int32_t line);
    // The line with its facts but the items read; null when it cannot be had.
    Line* Place(uint16_t textId, int32_t line);

    // A range's two end lines.
    static constexpr size_t kLinesKept = 2;
    CParaCursor& cursor_;
    bool selected_ = false;
    uint16_t textId_ = 0;
    std::array<Line, kLinesKept> lines_;
    size_t next_ = 0;
};

}  // namespace vlk
