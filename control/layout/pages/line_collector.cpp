// The layout objects anchored in a stretch of text (see line_collector.h).

#include "control/layout/pages/line_collector.h"

#include <algorithm>

#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Every id other than kMainText means the footnote area. The result may be null, and both
// collecting methods then answer 0.
CAAreaLayout* CollectedArea(CALayoutManager& manager, int32_t areaId) {
    return areaId == CALineCollector::kMainText ? manager.GetMainArea() : manager.GetFootnoteArea();
}

// Objects moved out of sight (parked or laid out only for their text) are not shown.
bool IsShown(const CALayoutObject& object) {
    // Only the right and bottom edges count: an object from -50 to 10 is still shown, one whose
    // right edge is at -1 is not.
    const CALayoutRect rect = object.GetAbsoluteRect();
    return rect.Right >= 0 && rect.Bottom >= 0;
}

// The last laid-out line whose draft band starts at or above y; 0 when none.
int32_t LineAtDraftY(CAAreaLayout& area, int32_t y) {
    const int32_t last = area.Table().LastLaidOutLine;
    // With nothing laid out the upper limit would lie below 0, which std::clamp does not allow.
    if (last < 0) return 0;
    return std::clamp(area.LinesAt(0).FindLineAtDraftY(y, 0), 0, last);
}

}  // namespace

// The range keeps line numbers in Top and Bottom and inline offsets in Left and Right. Each half
// column is converted on its own line, as the offset is asked of that line's table.
int CALineCollector::CollectBetween(CALayoutManager& manager, int32_t areaId, const CALineCollectorPlace& start,
                                    const CALineCollectorPlace& end, int32_t kind) {
    CAAreaLayout* area = CollectedArea(manager, areaId);
    if (area == nullptr) return 0;
    kind_ = kind;
    range_.Top = start.Line;
    range_.Bottom = end.Line;
    range_.Left = area->LinesAt(start.Line).HalfPitchToOffset(start.Line, start.HalfColumn);
    range_.Right = area->LinesAt(end.Line).HalfPitchToOffset(end.Line, end.HalfColumn);
    Collect(manager, *area);
    return 1;
}

// Turns the band into a range of lines and then collects as CollectBetween does. Only the main
// text is laid out further for this; footnotes are searched as far as they are laid out.
int CALineCollector::CollectInRect(CALayoutManager& manager, const CALayoutRect& rect, int draft, int32_t areaId,
                                   int32_t kind) {
    if (draft == 0) return 0;
    CAAreaLayout* area = CollectedArea(manager, areaId);
    if (area == nullptr) return 0;
    if (areaId == kMainText) {
        // The main text is laid out paper by paper until its draft positions reach the band's bottom.
        CALineTable& table = area->Table();
        // Ends when the text is complete or its last laid-out line starts below the band. A failed
        // layout step gives up with 0.
        while (manager.IsMainTextComplete() == 0) {
            const int32_t last = table.LastLaidOutLine;
            if (last >= 0 && area->LinesAt(last).GetLineDraftY(last) > rect.Bottom) break;
            if (manager.LayoutPapersTo(manager.GetPaperCount() + 1, 0) == 0) return 0;
            // A further paper that brought no new line would be followed by others like it without
            // end, so the search goes on with the lines there are.
            if (table.LastLaidOutLine <= last) break;
        }
    }
    kind_ = kind;
    range_.Left = rect.Left;
    range_.Right = rect.Right;
    range_.Top = LineAtDraftY(*area, rect.Top);
    range_.Bottom = LineAtDraftY(*area, rect.Bottom);
    Collect(manager, *area);
    return 1;
}

void CALineCollector::Collect(CALayoutManager& manager, CAAreaLayout& area) {
    // Each box holds a run of lines; the walk steps past the last line of every box it visits.
    for (int32_t n = std::max(range_.Top, 0); n <= range_.Bottom;) {
        CALayoutObject* box = manager.FindObjectForLine(&area, n);
        if (box == nullptr) break;
        CollectFromBox(*box);
        // Taking the larger value moves the walk on by at least one line, even if the box reports
        // a last line before n.
        n = std::max(box->GetLastLine(), n) + 1;
    }
}

void CALineCollector::CollectFromBox(CALayoutObject& box) {
    const bool vertical = box.IsVerticalWriting() != 0;
    for (int list = 0; list < 2; ++list) {
        if ((list == 0 ? box.HasChildren() : box.HasAttached()) == 0) continue;
        for (const auto& object : list == 0 ? box.GetChildren() : box.GetAttached()) {
            if (object->Kind() != kind_ || !IsShown(*object)) continue;
            const int32_t anchor = object->GetAnchorLine();
            const int32_t inlinePosition = vertical ? object->GetRect().Top : object->GetRect().Left;
            if (anchor < range_.Top || anchor > range_.Bottom) continue;
            if (inlinePosition < range_.Left || inlinePosition > range_.Right) continue;
            Add(*object, inlinePosition);
        }
    }
}

void CALineCollector::Add(const CALayoutObject& object, int32_t inlinePosition) {
    entries_.push_back(Entry{object.GetKey().Number, object.GetAnchorLine(), inlinePosition});
    const CALayoutRect& rect = object.GetRect();
    // The first rectangle is taken as it is, so that the initial value of bounds_ does not enter
    // the union. After that {10, 20, 50, 60} and {30, 5, 80, 40} give {10, 5, 80, 60}.
    if (entries_.size() == 1) {
        bounds_ = rect;
        return;
    }
    bounds_ = {std::min(bounds_.Left, rect.Left), std::min(bounds_.Top, rect.Top), std::max(bounds_.Right, rect.Right),
               std::max(bounds_.Bottom, rect.Bottom)};
}

int32_t CALineCollector::First() {
    cursor_ = 0;
    return entries_.empty() ? -1 : entries_.front().Number;
}

// The cursor stops at the number of entries, so further calls keep answering -1 and the getters
// give their past-the-end values until First resets it.
int32_t CALineCollector::Next() {
    if (cursor_ < entries_.size()) ++cursor_;
    return cursor_ < entries_.size() ? entries_[cursor_].Number : -1;
}

int32_t CALineCollector::GetAnchorLine() const { return cursor_ < entries_.size() ? entries_[cursor_].AnchorLine : -1; }

// 0 can also be a real position, so the end of the entries is to be read from Next, not from here.
int32_t CALineCollector::GetInlinePosition() const {
    return cursor_ < entries_.size() ? entries_[cursor_].InlinePosition : 0;
}

// The rectangle is written to out even when the answer is 0.
int CALineCollector::GetBounds(CALayoutRect& out) const {
    out = bounds_;
    return bounds_.Right != 0 ? 1 : 0;
}

}  // namespace vlk
