// The manager's page queries: the body column and the frame under a point of a page, the box of
// an area and an object's inner rectangle on a page, lines of boxes, the break state and parity
// of papers and pages, and the reference heights of a line for the paragraph cursor. None of
// them lays anything out.

#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/area_layout.h"

namespace vlk {

namespace {

// Object lines that the layout keeps with the lines after them.
bool IsKeptObjectLine(const CALayoutLine& line) {
    if ((line.Flags & line_flag::kObjectLine) == 0) return false;
    switch (line.ObjectValue) {
        case 0:
        case 1:
        case 16:
        case 80:
        case 81:
            return true;
        default:
            return false;
    }
}

// The last object of a list, walked backwards, for which the search answers.
template <class Search>
CALayoutObject* LastHitIn(const CALayoutObjectList& list, Search&& search) {
    // Where several objects answer, the one latest in the list wins.
    for (auto object = list.rbegin(); object != list.rend(); ++object) {
        if (*object == nullptr) continue;
        if (CALayoutObject* hit = search(**object)) return hit;
    }
    return nullptr;
}

// Where the text of a line starts along the block axis, its character height and the clearance
// below it, from the line's rectangle record.
struct LineText {
    int32_t Top = 0;
    int32_t Height = 0;
    int32_t Clearance = 0;
};

// Top moves down by the space above the line. A rectangle at 100 with 20 above and characters 40
// high gives Top 120 and Height 40; the width the call also returns is not used.
LineText LineTextOf(CAAreaLayout& area, const CALineRect& rect) {
    LineText text{rect.Top, 0, 0};
    CALineServices& lines = area.LinesAt(rect.Line);
    int32_t width = 0;
    lines.GetCharSizeAt(rect.Line, width, text.Height);
    text.Top += lines.GetSpaceAboveLine(rect.Line);
    text.Clearance = lines.GetContextClearance(rect.Line);
    return text;
}

}  // namespace

// Answers null only when the page has no root, the root has no children or its first child is an
// empty entry that stands in for a miss. Otherwise the point is first pulled into the root, so a
// point far outside still finds a column.
CALayoutObject* CALayoutManager::HitTestPage(int32_t page, int32_t x, int32_t y) const {
    CALayoutObject* root = FindObjectOnPage(page, CALayoutKey{layout_kind::kPageRoot, 0, 0, 0, 0});
    if (root == nullptr) return nullptr;
    // A point off the root is taken to the nearest point 3 units inside its right and bottom edges.
    constexpr int32_t kEdgeInset = 3;
    CALayoutRect inner = root->GetInnerRect();
    inner.Right -= kEdgeInset;
    inner.Bottom -= kEdgeInset;
    // The right and bottom edges are already inset here, so with a root from 0 to 100 an x of 250
    // becomes 97, and so does 98. Left and top have no inset.
    if (!inner.Holds(x, y)) {
        if (y < inner.Top) y = inner.Top;
        if (y >= inner.Bottom) y = inner.Bottom;
        if (x < inner.Left) x = inner.Left;
        if (x >= inner.Right) x = inner.Right;
    }
    if (!root->HasChildren()) return nullptr;
    CALayoutObject* column = nullptr;
    // The walk does not stop at a hit, so a later child replaces an earlier one. A hit on a
    // separator counts for the box before it; a separator without one leaves the column found so
    // far.
    for (const std::unique_ptr<CALayoutObject>& child : root->GetChildren()) {
        if (child == nullptr || HitTest(*child, x, y) == 0) continue;
        if (child->Kind() == layout_kind::kBody) {
            column = child.get();
        } else if (child->Kind() == layout_kind::kColumnSeparator && child->GetPrevBox() != nullptr) {
            column = child->GetPrevBox();
        }
    }
    // A point that hits no column, for example in a gap between children, falls back to the root's
    // first child.
    return column != nullptr ? column : root->GetChildren().front().get();
}

// A hit in the main list hides any in the first list, which is searched only when the main list
// gives none.
CALayoutObject* CALayoutManager::FindFrameAtPoint(int32_t page, int32_t x, int32_t y) const {
    const CALayoutPage* record = SetUpPageRecord(page);
    if (record == nullptr) return nullptr;
    const auto frameAt = [&](CALayoutObject& o) { return o.FindFrameAt(x, y); };
    if (CALayoutObject* hit = LastHitIn(record->MainList, frameAt)) return hit;
    return LastHitIn(record->FirstList, frameAt);
}

CALayoutObject* CALayoutManager::FindObjectByAreaIdOnPage(int32_t page, int32_t areaId) const {
    const CALayoutPage* record = SetUpPageRecord(page);
    if (record == nullptr) return nullptr;
    // Same list order as the frame search, but each list is walked forwards, so the earliest
    // object that answers wins.
    for (const CALayoutObjectList* list : {&record->MainList, &record->FirstList}) {
        for (const std::unique_ptr<CALayoutObject>& object : *list) {
            if (object == nullptr) continue;
            if (CALayoutObject* hit = object->FindByAreaId(areaId)) return hit;
        }
    }
    return nullptr;
}

// On 0 the caller's rectangle is left as it was.
int CALayoutManager::GetObjectInnerRectOnPage(int32_t page, int32_t kind, int32_t number, CALayoutRect& out) const {
    const CALayoutObject* object = FindObjectOnPageByKindAndNumber(page, kind, number);
    if (object == nullptr) return 0;
    out = object->GetInnerRect();
    return 1;
}

int32_t CALayoutManager::GetFirstPlainLine(const CALayoutObject& box) const {
    const CAAreaLayout* area = box.GetAreaLayout();
    const int32_t first = box.GetFirstLine();
    if (area == nullptr || first < 0) return first;
    for (int32_t n = first; n <= box.GetLastLine() && n < area->GetLastLineIndex(); ++n) {
        const CALayoutLine* line = area->GetLine(n);
        if (line == nullptr) break;
        if (!IsKeptObjectLine(*line)) return n;
    }
    return first;
}

// The answer is 0 only for a box without an area, or for a point beyond a last line that ends in
// one of the two codes or is an object line of value 16. With any other last line, or none to
// read, the whole box counts as reached.
int CALayoutManager::LineReachesPoint(const CALayoutObject& box, int32_t x, int32_t y) const {
    const CAAreaLayout* area = box.GetAreaLayout();
    if (area == nullptr) return 0;
    const int32_t last = box.GetLastLine();
    const CALayoutLine* line = last >= 0 && last < area->GetLastLineIndex() ? area->GetLine(last) : nullptr;
    if (line == nullptr) return 1;
    const bool endsAtPageBreak = (line->Flags & (line_flag::kEndsAtCode11 | line_flag::kEndsAtCode12)) != 0;
    const bool breakObject = (line->Flags & line_flag::kObjectLine) != 0 && line->ObjectValue == 16;
    if (!endsAtPageBreak && !breakObject) return 1;
    const CALayoutRect inner = box.GetInnerRect();
    // In vertical writing lines advance from right to left, so the distance is measured from the
    // right edge.
    const int32_t offset = box.IsVerticalWriting() != 0 ? inner.Right - x : y - inner.Top;
    // The sum is taken in 64 bits. A line at 300 with advance 50 reaches offset 350 but not 351.
    return int64_t{line->Y} + line->GetAdvance() >= offset ? 1 : 0;
}

// Returns -1 when the key finds no object, 0 when there is no area to ask and 1 when out is
// filled; out is untouched in the first two cases. Body and footnote keys go straight to their
// areas, without a search for a box.
int CALayoutManager::GetLineAndPitchAt(const CALayoutKey& key, int32_t position, LinePitch& out) {
    CAAreaLayout* area = nullptr;
    if (key.Kind == layout_kind::kBody) {
        area = mainArea_;
    } else if (key.Kind == layout_kind::kFootnote) {
        area = GetFootnoteArea();
    } else {
        const CALayoutObject* object = FindObject(key);
        if (object == nullptr) return -1;
        area = object->GetAreaLayout();
    }
    if (area == nullptr) return 0;
    const int32_t line = area->Lines().FindLineOfPosition(0, position, false);
    out.Line = line;
    out.DoublePitch = area->LinesAt(line).GetDoublePitch(line);
    return 1;
}

// Tests for a column count other than 0; a line that no box holds answers 0.
int CALayoutManager::IsLineInMultiColumnBox(int32_t line) const {
    const CALayoutObject* box = FindObjectForLine(mainArea_, line);
    return box != nullptr && box->GetColumnCount() != 0 ? 1 : 0;
}

// ---- breaks and parity of papers and pages ----

int32_t CALayoutManager::GetPaperBreakState(int32_t paper) const {
    // A paper without a record reads as state 0, so callers cannot tell it from a paper whose
    // state is 0.
    const CALayoutPaper* record = GetPaper(paper);
    return record != nullptr ? record->BreakState : 0;
}

int32_t CALayoutManager::GetPaperBreakValue(int32_t paper) const {
    const CALayoutPaper* record = GetPaper(paper);
    return record != nullptr ? record->BreakValue : 0;
}

// Break data is kept per paper, so both pages of a split paper give the same answer.
int32_t CALayoutManager::GetPageBreakState(int32_t page) const { return GetPaperBreakState(PageToPaper(page)); }

int32_t CALayoutManager::GetPageBreakValue(int32_t page) const { return GetPaperBreakValue(PageToPaper(page)); }

int CALayoutManager::IsPaperBreakState2(int32_t paper) const { return GetPaperBreakState(paper) == 2 ? 1 : 0; }

int CALayoutManager::IsPageBreakState1(int32_t page) const { return GetPageBreakState(page) == 1 ? 1 : 0; }

int CALayoutManager::IsPageBreakState2(int32_t page) const { return GetPageBreakState(page) == 2 ? 1 : 0; }

int CALayoutManager::IsLinePaperBreakState1(const CAAreaLayout* area, int32_t line) const {
    // Goes from the line to its page, then to the paper, whose state decides for every line on it.
    return IsPageBreakState1(FindPageOfLine(area, line));
}

int CALayoutManager::IsLinePaperBreakState2(const CAAreaLayout* area, int32_t line) const {
    return IsPageBreakState2(FindPageOfLine(area, line));
}

int32_t CALayoutManager::FindBreakPaper(int32_t paper) const {
    // The search includes the paper itself. StartPaper gives state 2 to the papers that follow one
    // of state 1, so with states 0, 1, 2, 2 paper 3 answers 1. If no paper down to 0 has state 1
    // the result is -1.
    for (int32_t p = paper; p >= 0; --p) {
        if (GetPaperBreakState(p) == 1) return p;
    }
    return -1;
}

int32_t CALayoutManager::FindBreakPaperOfPage(int32_t page) const { return FindBreakPaper(PageToPaper(page)); }

int CALayoutManager::GetPaperParity(int32_t paper) const {
    // Reads the bit stored when the paper was laid out or started; it is not worked out again from
    // the style.
    const CALayoutPaper* record = GetPaper(paper);
    return record != nullptr && (record->Flags & CALayoutPaper::kParity) != 0 ? 1 : 0;
}

int CALayoutManager::IsSecondHalfPage(int32_t page) const {
    const CALayoutPage* record = GetPage(page);
    return record != nullptr && record->HalfBit() ? 1 : 0;
}

// ---- reference heights of a line ----

int32_t CALayoutManager::GetLineTextMiddle(CAAreaLayout& area, const CALineRect& rect, int32_t draft) const {
    // Draft mode uses the heights stored in the rectangle and asks no line services. Otherwise the
    // middle is that of the characters, not of the whole line: text at 120 with height 40 gives
    // 140.
    if (draft != 0) return rect.DraftTop + rect.DraftHeight / 2;
    const LineText text = LineTextOf(area, rect);
    return text.Top + text.Height / 2;
}

// Below the text of a line by half its clearance; a negative clearance leaves the text bottom.
int32_t CALayoutManager::GetLineLowerMiddle(CAAreaLayout& area, const CALineRect& rect, int32_t draft) const {
    // The draft answer is the plain bottom of the draft rectangle, since no clearance is looked up
    // for it.
    if (draft != 0) return rect.DraftTop + rect.DraftHeight;
    const LineText text = LineTextOf(area, rect);
    const int32_t bottom = text.Top + text.Height;
    if (text.Clearance < 0) return bottom;
    // Doubling the bottom in 64 bits keeps the sum from overflowing and halves only once: bottom
    // 160 with clearance 10 gives 165, and bottom 161 with clearance 5 gives 163.
    return static_cast<int32_t>((2 * int64_t{bottom} + text.Clearance) / 2);
}

}  // namespace vlk
