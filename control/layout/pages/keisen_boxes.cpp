// The ruled-line boxes of a text box: one kind-11 box attached to the text box for every
// ruled-line object (diagonal or brace) anchored in the box's lines, with the rectangle its two
// anchors span in the box's coordinates and, for a free brace, the offset of its tip.

#include <algorithm>
#include <memory>
#include <utility>

#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_search.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object_kinds.h"
#include "control/layout/pages/object_area_context.h"
#include "control/layout/pages/ruled_object_offset.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// Where an anchor lies in the box: the line that holds it and its point.
struct AnchorPlace {
    // -1 means no line yet; place() below replaces it with a line of the box.
    int32_t Line = -1;
    int32_t X = 0;
    int32_t Y = 0;
};

}  // namespace

int CALayoutManager::IsLineLaidOut(const CAAreaLayout& area, int32_t n) const {
    // The last laid-out line itself counts; a negative line number never does.
    return n >= 0 && n <= area.GetLastLaidOutTextLine() ? 1 : 0;
}

void CALayoutManager::DeleteRuledLineBoxes(CALayoutObject& box) {
    if (!box.HasAttached()) return;
    CALayoutObjectList& attached = box.GetAttached();
    // Erasing the list entries destroys the boxes they own. Attached boxes of other kinds stay.
    attached.remove_if([](const std::unique_ptr<CALayoutObject>& object) { return object->Kind() == layout_kind::kRuledLine; });
}

int CALayoutManager::RebuildRuledLineBoxes(CALayoutObject& box, bool journal) {
    if (journal) {
        // A journal that cannot take the records drops them; the boxes are rebuilt all the same.
        static_cast<void>(ruledLineBoxUndo_.Record(box.GetKey()));
        UncheckAllPapers();
    }
    // The old boxes go before the checks below, so a box whose first line is not laid out ends up
    // with no ruled-line boxes and the result is 0.
    DeleteRuledLineBoxes(box);
    CAAreaLayout* area = box.GetAreaLayout();
    if (area == nullptr || IsLineLaidOut(*area, box.GetFirstLine()) == 0) return 0;
    return BuildRuledLineBoxes(box);
}

void CALayoutManager::RefreshRuledLineBoxes(int32_t page) {
    KeisenSearchPtr search = CreateKeisenSearch(*this);
    if (search == nullptr || search->GetObjectCount() <= 0) return;
    // This search only served to count the objects; BuildRuledLineBoxes creates its own for each
    // box.
    search.reset();
    // A box that cannot be rebuilt keeps none; the next refresh tries again.
    if (CALayoutObject* root = GetPageRoot(page); root != nullptr && root->HasChildren()) {
        for (const std::unique_ptr<CALayoutObject>& box : root->GetChildren()) {
            if ((box->Kind() != layout_kind::kBody && box->Kind() != layout_kind::kLayoutBoxFrame) || box->NeedsPlacement() != 0) {
                continue;
            }
            DeleteRuledLineBoxes(*box);
            const CAAreaLayout* area = box->GetAreaLayout();
            // The first child without an area or a laid-out first line ends the walk over the
            // children, already stripped of its ruled-line boxes. The footnote boxes below are
            // still handled.
            if (area == nullptr || IsLineLaidOut(*area, box->GetFirstLine()) == 0) break;
            static_cast<void>(BuildRuledLineBoxes(*box));
        }
    }
    CALayoutPage* record = GetPage(page);
    if (record == nullptr) return;
    for (const std::unique_ptr<CALayoutObject>& box : record->MainList) {
        if (box->Kind() != layout_kind::kFootnote || box->GetAreaLayout() == nullptr || box->NeedsPlacement() != 0) continue;
        static_cast<void>(RebuildRuledLineBoxes(*box));
    }
}

// Only adds boxes, so callers delete the old ones first or they would be doubled. Having no
// ruled-line objects at all is a success. On a failure partway, the boxes already attached stay.
int CALayoutManager::BuildRuledLineBoxes(CALayoutObject& box) {
    CAAreaLayout* area = box.GetAreaLayout();
    const int32_t a = box.GetFirstLine();
    const int32_t c = box.GetLastLine();
    if (area == nullptr || a < 0 || c < a || box.GetAreaId() < 0) return 0;
    KeisenSearchPtr search = CreateKeisenSearch(*this);
    if (search == nullptr) return 0;
    if (search->GetObjectCount() <= 0) return 1;
    const CALayoutLine* firstLine = area->GetLine(a);
    const CALayoutLine* lastLine = area->GetLine(c);
    if (firstLine == nullptr || lastLine == nullptr) return 0;
    const int32_t from = firstLine->StartPos();
    // The range includes its end, so it stops one position before the next line: with a first line
    // starting at 40 and a NextStart of 95, positions 40 to 94 are searched.
    const int32_t to = (lastLine->NextStart >= 0 ? lastLine->NextStart : lastLine->StartPos()) - 1;
    const auto textId = static_cast<uint32_t>(box.GetAreaId());
    CALineServices& lines = area->Lines();
    const bool vertical = box.IsVerticalWriting() != 0;
    const CALayoutRect size = box.GetSize();
    const int32_t innerWidth = box.GetLocalInnerRect().Width();

    // The line of an anchor held to the box's lines, and its point: the anchor's x along the
    // line, the line's centre (side 1) or lower boundary (side 2) across it.
    auto place = [&](int32_t position, int16_t side, int32_t x) {
        AnchorPlace out;
        out.Line = std::clamp(lines.FindLineOfPosition(c, position, true), a, c);
        const CALayoutLine* line = area->GetLine(out.Line);
        out.X = RuledObjectOffset(lines, out.Line, x);
        if (line != nullptr) {
            const int32_t bottom = line->Y + line->SpaceBefore + line->Height;
            out.Y = side == CKeisenObject::kTopSide ? GetLineCentre(*area, out.Line) : bottom;
            // A centre of 0 is treated as no centre, and the lower boundary is used instead. With
            // Y 100, space before 4 and height 16 that is 120.
            if (out.Y == 0) out.Y = bottom;
        }
        return out;
    };

    CKeisenObject object;
    int32_t relative = 0;
    int found = search->FindFirst(textId, from, to, object, relative);
    if (found < 0) return 0;
    if (found == 1) UncheckAllPapers();
    int result = 1;
    for (; found == 1; found = search->FindNext(object, relative)) {
        int32_t index = 0;
        // The search numbers objects within the text; the box's key needs the absolute index. An
        // object without one is skipped and makes the result 0, but the rest are still built.
        if (search->GetAbsoluteIndex(textId, relative, index) == 0) {
            result = 0;
            continue;
        }
        std::unique_ptr<CALayoutObject> made = CreateObject(layout_kind::kRuledLine);
        if (made == nullptr) return 0;
        // The text box owns the new box from here on; the remaining steps fill it in through the
        // reference.
        CALayoutObject& ruled = box.AddAttached(std::move(made));
        ruled.SetKey(CALayoutKey{layout_kind::kRuledLine, index, 0, 0, 0}, 0, 0, 0);
        const KeisenAnchor startAnchor = object.GetStart();
        const KeisenAnchor endAnchor = object.GetEnd();
        const AnchorPlace start = place(startAnchor.Position, startAnchor.Side, startAnchor.X);
        const AnchorPlace end = place(endAnchor.Position, endAnchor.Side, endAnchor.X);
        CALayoutRect r = size;
        r.Left = start.X;
        r.Top = start.Y;
        r.Right = end.X;
        r.Bottom = end.Y;
        ruled.SetFirstLine(start.Line);
        ruled.SetLastLine(end.Line);
        const CALayoutLine* f = area->GetLine(start.Line);
        const CALayoutLine* w = area->GetLine(end.Line);
        // The flags of both end lines are joined, so one end on a line without height, or on a
        // hidden one, is enough to mark the whole box.
        const uint32_t flags = (f != nullptr ? f->Flags : 0) | (w != nullptr ? w->Flags : 0);
        ruled.SetRowStart((flags & line_flag::kNoHeight) != 0 ? 1 : 0);
        ruled.SetRowEnd((flags & line_flag::kDraftHidden) != 0 ? 1 : 0);
        if (object.GetKind() == CKeisenObject::kBrace && object.IsFreeBrace()) {
            int32_t tipPosition = 0;
            int16_t tipSide = 0;
            int32_t tipX = 0;
            object.GetTipPoint(tipPosition, tipSide, tipX);
            const AnchorPlace tip = place(tipPosition, tipSide, tipX);
            // A vertical free brace whose tip falls on the start anchor's line and side has its
            // stored tip cleared. The box made now still takes its offset from the tip read
            // before.
            if (tip.Line == start.Line && tipSide == startAnchor.Side && object.IsVerticalFreeBrace()) {
                if (search->ClearTip(textId, relative) == 0) result = 0;
            }
            // The offset is measured from the start anchor, in line coordinates, before the swap
            // and the turn below. Start (100, 200) and tip (130, 180) give (30, -20).
            ruled.SetReference(tip.X - r.Left, tip.Y - r.Top);
        }
        // An end above its start would give a negative height. Only top and bottom are exchanged;
        // left and right still follow the anchors. The stored object is normalized too.
        if (r.Bottom < r.Top) {
            std::swap(r.Top, r.Bottom);
            if (search->NormalizeObject(textId, relative) == 0) result = 0;
        }
        // In vertical writing lines advance from right to left, so distances across them count
        // from the inner right edge. With an inner width of 500, {20, 100, 80, 140} becomes {360,
        // 20, 400, 80}. The swap above has to come first, or left would exceed right.
        if (vertical) r = CALayoutRect{innerWidth - r.Bottom, r.Left, innerWidth - r.Top, r.Right};
        ruled.SetRect(r);
    }
    // A negative `found` means the search broke off, which fails the build even if each object so
    // far succeeded.
    return found < 0 ? 0 : result;
}

}  // namespace vlk
