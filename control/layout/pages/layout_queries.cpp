// What the rest of the control asks the page layout directly: how far the content of page 0
// reaches, the page of a text position, the columns at a line, the box of a frame or an
// object, the last set-up page, and the upkeep of header and footer boxes.

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Moves the content end e along the block axis to c: down in horizontal writing, left in
// vertical writing.
int32_t FurtherAlongBlock(int32_t e, int32_t c, bool vertical) { return vertical ? std::min(e, c) : std::max(e, c); }

// The block-axis end of a frame box: its bottom, or its left in vertical writing.
int32_t FrameBlockEnd(const CALayoutObject& frame, bool vertical) {
    const CALayoutRect rect = frame.GetAbsoluteRect();
    return vertical ? rect.Left : rect.Bottom;
}

// Returns e unchanged when the list holds no frame; otherwise the end only moves further along the
// block axis.
int32_t FramesBlockEnd(const CALayoutObjectList& list, int32_t e, bool vertical) {
    for (const auto& object : list) {
        if (object != nullptr && object->IsFrameBox() != 0) e = FurtherAlongBlock(e, FrameBlockEnd(*object, vertical), vertical);
    }
    return e;
}

struct RectCentre {
    int32_t X;
    int32_t Y;
};

RectCentre RectCentreOf(const CALayoutRect& rect) {
    // The sum is taken in 64 bits, as two edges near 2,000,000,000 would overflow 32; the half
    // fits again.
    return {static_cast<int32_t>((int64_t{rect.Left} + rect.Right) / 2),
            static_cast<int32_t>((int64_t{rect.Top} + rect.Bottom) / 2)};
}

// Puts swapped edges in order: Left 100 and Right 20 become 20 and 100.
CALayoutRect NormalisedRect(const CALayoutRect& rect) {
    return {std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom), std::max(rect.Left, rect.Right),
            std::max(rect.Top, rect.Bottom)};
}

bool NormalisedRectsOverlap(const CALayoutRect& a, const CALayoutRect& b) {
    const CALayoutRect na = NormalisedRect(a);
    const CALayoutRect nb = NormalisedRect(b);
    // The strict comparison excludes rectangles that merely touch and those without width or
    // height.
    return std::max(na.Left, nb.Left) < std::min(na.Right, nb.Right) &&
           std::max(na.Top, nb.Top) < std::min(na.Bottom, nb.Bottom);
}

double SquaredCentreDistance(RectCentre a, RectCentre b) {
    // Converting before subtracting avoids integer overflow. The root is left out because
    // distances are only compared with each other.
    const double dx = static_cast<double>(a.X) - b.X;
    const double dy = static_cast<double>(a.Y) - b.Y;
    return dx * dx + dy * dy;
}

}  // namespace

// Starts from an empty rectangle at the block start of the body and extends it to the furthest
// text or frame on page 0. Without that page only Top is written, as -1, so callers must test it
// before reading the other edges.
void CALayoutManager::GetFirstPageContentRect(CALayoutRect& out) {
    CALayoutPage* page = GetPage(0);
    if (page == nullptr) {
        out.Top = -1;
        return;
    }
    CTextAreaContext* style = GetPageStyle(0);
    const bool vertical = style != nullptr && style->IsVertical() != 0;
    CALayoutRect rect;
    if (!GetBodyRect(0, style, rect)) rect = {};
    int32_t leading = 0;
    int32_t pitch = 0;
    if (mainArea_ != nullptr) {
        CALineServices& lines = mainArea_->LinesAt(0);
        if (const CALayoutLine* line = mainArea_->GetLine(0)) leading = line->Leading;
        pitch = lines.GetDoublePitch(0);
    }
    int32_t end = 0;
    if (vertical) {
        rect.Bottom += pitch;
        rect.Right += leading;
        rect.Left = rect.Right;
        end = rect.Right;
    } else {
        rect.Right += pitch;
        // The leading is added at both ends. With Top 100, leading 10 and content down to 400, the
        // result runs from 90 to 410.
        rect.Top -= leading;
        rect.Bottom = rect.Top;
        end = rect.Top;
    }
    for (const auto& object : page->MainList) {
        if (object == nullptr) continue;
        // The root itself doesn't count, only what its body columns hold; separators are passed
        // over.
        if (object->Kind() == layout_kind::kPageRoot) {
            if (object->HasChildren() == 0) continue;
            for (const auto& column : object->GetChildren()) {
                if (column != nullptr && column->Kind() == layout_kind::kBody) {
                    end = FurtherAlongBlock(end, GetColumnContentEnd(*column), vertical);
                }
            }
        } else if (object->IsFrameBox() != 0) {
            end = FurtherAlongBlock(end, FrameBlockEnd(*object, vertical), vertical);
        }
    }
    // Frames in the page's first list extend the content too; the last list isn't read.
    end = FramesBlockEnd(page->FirstList, end, vertical);
    if (vertical) {
        rect.Left = end - leading;
    } else {
        rect.Bottom = end + leading;
    }
    out = rect;
}

// The writing direction comes from the style of page 0, so the column must belong to that page.
int32_t CALayoutManager::GetColumnContentEnd(const CALayoutObject& column) {
    CTextAreaContext* style = GetPageStyle(0);
    const bool vertical = style != nullptr && style->IsVertical() != 0;
    const CALayoutRect inner = column.GetInnerRect();
    int32_t end = vertical ? inner.Right : inner.Top;
    if (mainArea_ != nullptr) {
        const int32_t last = mainArea_->GetLastLineIndex();
        int32_t used = -1;
        if (column.GetLastLine() < last) {
            used = column.GetLastLine();
        } else if (last >= column.GetFirstLine()) {
            used = last;
        }
        if (const CALayoutLine* line = used >= 0 ? mainArea_->GetLine(used) : nullptr) {
            // The reach counts from the inner edge: Y 100, height 14 and space 6 give 120, so an
            // inner top of 50 ends at 170.
            const int32_t reach = line->Y + line->Height + line->SpaceBefore;
            end = vertical ? end - reach : end + reach;
        }
    }
    // The cast is there only to reach the list getters; the lists are read, not changed.
    if (column.HasChildren() != 0) end = FramesBlockEnd(const_cast<CALayoutObject&>(column).GetChildren(), end, vertical);
    if (column.HasAttached() != 0) end = FramesBlockEnd(const_cast<CALayoutObject&>(column).GetAttached(), end, vertical);
    return end;
}

// Returns 1 when a set-up page holds the line of the position, else 0. Both outputs are optional,
// and pageOut may already be written when a missing line record makes the result 0.
int CALayoutManager::GetPageOfPosition(int32_t position, int32_t* nextStartOut, int32_t* pageOut) {
    CAAreaLayout* main = mainArea_ != nullptr ? mainArea_ : GetOrCreateMainArea();
    if (main == nullptr) return 0;
    if (main->GetLastLineIndex() != main->GetLastLaidOutLine()) (void)LayoutAll();
    // The pointer is read and tested again after the layout instead of trusting the one from
    // before it.
    main = mainArea_;
    if (main == nullptr) return 0;
    const int32_t line = main->Lines().FindLineOfPosition(0, position, false);
    // The page the flow reached last holds laid-out lines too, so it is asked as well.
    for (int32_t page = 0; page <= pageCount_; ++page) {
        const CALayoutPage* record = GetPage(page);
        if (record == nullptr) break;
        if (!record->IsSetUp()) continue;
        const int32_t lastOfPage = LastLineOfPage(page);
        if (FirstLineOfPage(page) > line || line > lastOfPage) continue;
        if (pageOut != nullptr) *pageOut = page;
        if (nextStartOut == nullptr) return 1;
        const int32_t shown = std::min(lastOfPage, std::max(0, main->GetLastLaidOutTextLine()));
        const CALayoutLine* last = main->GetLine(shown);
        if (last == nullptr) return 0;
        *nextStartOut = last->NextStart;
        return 1;
    }
    return 0;
}

// Gives -1 when the box on page 0, its area or its first line is missing.
int32_t CALayoutManager::GetFootnoteAreaStart() const {
    const CALayoutObject* box = FindObjectInMainList(0, kFootnoteAreaBoxKey);
    const CAAreaLayout* area = box != nullptr ? box->GetAreaLayout() : nullptr;
    const CALayoutLine* line = area != nullptr ? area->GetLine(box->GetFirstLine()) : nullptr;
    return line != nullptr ? line->StartPos() : -1;
}

int32_t CALayoutManager::GetColumnCountAtLine(int32_t n) const {
    // Negative numbers are turned away first, since text boxes read -1 and -2 as wildcards in
    // FindByLine.
    const CALayoutObject* box = mainArea_ != nullptr && n >= 0 ? FindObjectForLine(mainArea_, n) : nullptr;
    if (box == nullptr) return -1;
    // The count is kept as columns minus one.
    const int32_t columns = box->GetColumnCount() + 1;
    return columns > 0 ? columns : -1;
}

CALayoutObject* CALayoutManager::GetFrameHolderBox(int32_t frame) {
    CALayoutObject* box = LayoutUntilObject(MakeFrameKey(frame));
    if (box == nullptr) return nullptr;
    // A box with a parent is held by it; one placed directly on a page is traced through its
    // anchor line in the main text.
    if (box->GetParent() != nullptr) return box->GetParent();
    return mainArea_ != nullptr ? FindObjectForLine(mainArea_, box->GetAnchorLine()) : nullptr;
}

CALayoutObject* CALayoutManager::GetColumnBoxOfObject(const CALayoutKey& key) {
    // The layout must run first, because the page and its root are looked up from the object it
    // yields.
    CALayoutObject* object = LayoutUntilObject(key);
    if (object == nullptr) return nullptr;
    const int32_t page = GetPageOfObject(object);
    if (page < 0 || page > pageCount_) return nullptr;
    CALayoutObject* root = GetPageRoot(page);
    if (root == nullptr || root->HasChildren() == 0) return nullptr;
    return PickColumnBox(object, &root->GetChildren());
}

// Prefers a column that the object overlaps and falls back on the one with the nearest centre.
// Null means no main area, no laid-out text or no suitable column.
CALayoutObject* CALayoutManager::PickColumnBox(const CALayoutObject* object, const CALayoutObjectList* list) const {
    if (object == nullptr || list == nullptr || mainArea_ == nullptr) return nullptr;
    const CALayoutRect rect = object->GetAbsoluteRect();
    const int32_t last = mainArea_->GetLastLaidOutTextLine();
    if (last < 0) return nullptr;
    CALayoutObject* overlapping = nullptr;
    CALayoutObject* nearest = nullptr;
    double nearestDistance = 0;
    for (const auto& candidate : *list) {
        // Columns starting after the last laid-out text line have nothing to show yet and can't be
        // chosen.
        if (candidate == nullptr || candidate->Kind() != layout_kind::kBody || candidate->GetFirstLine() > last) continue;
        const CALayoutRect columnRect = candidate->GetAbsoluteRect();
        if (NormalisedRectsOverlap(columnRect, rect) &&
            (overlapping == nullptr || overlapping->GetFirstLine() >= candidate->GetFirstLine())) {
            overlapping = candidate.get();
        }
        const double distance = SquaredCentreDistance(RectCentreOf(columnRect), RectCentreOf(rect));
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = candidate.get();
            nearestDistance = distance;
        }
    }
    return overlapping != nullptr ? overlapping : nearest;
}

CALayoutObject* CALayoutManager::FindObjectInMainList(int32_t page, const CALayoutKey& key) const {
    const CALayoutPage* record = GetPage(page);
    if (record == nullptr) return nullptr;
    for (const auto& object : record->MainList) {
        if (object != nullptr && object->GetKey() == key) return object.get();
    }
    return nullptr;
}

// Steps back from n over unset pages: if 5 and 4 are unset and 3 is not, the answer is 3. Page 0
// is returned without being tested, and a negative n gives 0 as well.
int32_t CALayoutManager::GetLastSetUpPage(int32_t n) const {
    int32_t page = n;
    while (page > 0 && IsPageUnset(page) == 1) --page;
    return std::max(page, 0);
}

void CALayoutManager::ClearElementBits(int32_t style, uint32_t mask) {
    for (int32_t page = 0; page <= pageCount_; ++page) {
        CALayoutPage* record = GetPage(page);
        // Only the bits in the mask go: a value of 7 with mask 5 leaves 2. Pages of other styles
        // keep theirs.
        if (record != nullptr && record->Style == style) record->ElementMask &= ~mask;
    }
}

// The result is 0 both when no box or area is found and when the line layout itself returns 0.
int CALayoutManager::RelayoutHeaderFooterBox(int32_t number, int32_t style) {
    CALayoutObject* box = LayoutUntilObject({layout_kind::kHeaderFooter, number, style, 0, 0});
    CAAreaLayout* area = box != nullptr ? box->GetAreaLayout() : nullptr;
    if (area == nullptr) return 0;
    return area->LayoutLines(0, -1) != 0 ? 1 : 0;
}

}  // namespace vlk
