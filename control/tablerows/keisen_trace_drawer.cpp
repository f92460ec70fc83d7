/*
 * Turns an operation's path into ruled-line segments and hands them to the shared drawer in the
 * base class. Execute sets up the drawer, binds it at the start, sorts the path's legs into a
 * vertical and a horizontal list, and only then applies both. A bad path is therefore rejected
 * before any segment is applied. The remaining overrides choose which of the base's box or redraw
 * routines a trace uses.
 */
#include "control/tablerows/keisen_trace_drawer.h"

#include <new>
#include <vector>

#include "control/tablerows/keisen_draw_operation.h"

namespace vlk {

int CKeisenTraceDrawer::Init(CVireonControl& control, IKeisenDrawOperation* operation) {
    if (CKeisenDrawer::Init(control, operation) == 0) return 0;
    // Any mode other than kModeDraw, and a null operation, turns the draw flag off. The flag is
    // set after the base Init has succeeded, so a refused operation leaves it alone.
    SetDrawFlag(operation != nullptr && operation->GetCurrentMode() == IKeisenDrawOperation::kModeDraw);
    boxCorners_ = false;
    return 1;
}

// Walks the elements pairwise, keeping the end of the previous leg in a. Points (2,4), (2,10),
// (8,10) give one vertical leg, where x stays 2, and one horizontal leg, where y stays 10. On
// failure the lists may already hold earlier legs, so the caller must drop them.
bool CKeisenTraceDrawer::BuildTraceSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal) {
    std::vector<CKeisenLineElement> elements;
    if (operation_ == nullptr || operation_->BuildElements(elements) == 0) {
        error_ = kErrorMemory;
        return false;
    }
    if (elements.size() <= 1) {
        error_ = kErrorBind;
        return false;
    }
    // One side code serves the whole path; any column side other than 1 counts as left.
    const uint16_t code = operation_->GetColumnSide() == 1 ? kKeisenSegmentCodeRight : kKeisenSegmentCodeLeft;
    CKeisenHalfPoint a;
    if (!CKeisenHalfPoint::FromPos(elements[0].Position, a)) {
        error_ = kErrorBind;
        return false;
    }
    try {
        for (size_t i = 1; i < elements.size(); ++i) {
            const CKeisenLineElement& e = elements[i];
            CKeisenHalfPoint b;
            // A leg must keep x or y unchanged. If both differ it belongs in neither list, so the
            // whole path is refused.
            if (!CKeisenHalfPoint::FromPos(e.Position, b) || (a.x != b.x && a.y != b.y)) {
                error_ = kErrorBind;
                return false;
            }
            // A repeated point would give a leg of no length. It is skipped, style included, and a
            // stays valid because both points are equal.
            if (a == b) continue;
            (a.x == b.x ? vertical : horizontal).Add(a, b, e.Style, e.Color, e.Back, code);
            // Style and colours come from the element at the end of a leg, so those of elements[0]
            // are not used.
            a = b;
        }
    } catch (const std::bad_alloc&) {
        error_ = kErrorMemory;
        return false;
    }
    return true;
}

int CKeisenTraceDrawer::Execute(CVireonControl& control, IKeisenDrawOperation* operation) {
    if (Init(control, operation) == 0 || BindAtStart() == 0) return 0;
    CKeisenSegmentList vertical;
    CKeisenSegmentList horizontal;
    // The short circuit keeps partly filled lists away from ApplySegments.
    return BuildTraceSegments(vertical, horizontal) && ApplySegments(vertical, horizontal) ? 1 : 0;
}

int CKeisenTraceDrawer::PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) {
    return PrepareBoxLines(first, last);
}

int CKeisenTraceDrawer::ExtendTextTo(const CKeisenHalfPoint& point, int32_t flag) { return ExtendBoxText(point, flag); }

int CKeisenTraceDrawer::SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag) {
    return SplitBoxLines(first, last, flag);
}

int CKeisenTraceDrawer::Relayout(int32_t a, int32_t b) { return RelayoutBox(a, b); }

int CKeisenTraceDrawer::Redraw(int32_t a, int32_t b) { return RedrawToEnd(a, b); }

}  // namespace vlk
