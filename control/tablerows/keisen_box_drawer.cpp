/*
 * Turns a box operation or a regular form into lists of vertical and horizontal segments and
 * applies them to the text. Execute goes through Init, BindAtStart, BuildSegments and
 * ApplySegments, each step running only when the one before succeeded; DrawForm sets up through
 * InitForm, binds at a given position and builds its segments from a form. Both paths complete the
 * two lists before ApplySegments, so a failure while building applies no segment.
 */
#include "control/tablerows/keisen_box_drawer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_regular_form.h"
#include "control/tablerows/table_para_cursor.h"

namespace vlk {

// With no operation the draw flag ends up false, which is why forms go through InitForm, where it
// is set to true.
int CKeisenBoxDrawer::Init(CVireonControl& control, IKeisenDrawOperation* operation) {
    if (CKeisenDrawer::Init(control, operation) == 0) return 0;
    SetDrawFlag(operation != nullptr && operation->GetCurrentMode() == IKeisenDrawOperation::kModeDraw);
    SetRoundCorner(operation != nullptr && operation->IsRoundCorner());
    return 1;
}

// The lists may already hold segments when false comes back, for example with fewer than two
// elements, so they are usable only on true.
bool CKeisenBoxDrawer::BuildSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal) {
    std::vector<CKeisenLineElement> elements;
    if (operation_ == nullptr || operation_->BuildElements(elements) == 0) {
        error_ = kErrorMemory;
        return false;
    }
    const uint16_t code = operation_->GetColumnSide() == 1 ? kKeisenSegmentCodeRight : kKeisenSegmentCodeLeft;
    const int32_t partitions = operation_->GetPartitionCount();
    try {
        AddBoxSegments(vertical, horizontal, elements, code);
        AddDividedSegments(vertical, horizontal, elements, partitions, code);
        AddPartitionSegments(vertical, horizontal, elements, partitions, code);
    } catch (const std::bad_alloc&) {
        error_ = kErrorMemory;
        return false;
    }
    if (elements.size() < 2) {
        error_ = kErrorBind;
        return false;
    }
    return true;
}

int CKeisenBoxDrawer::Execute(CVireonControl& control, IKeisenDrawOperation* operation) {
    if (Init(control, operation) == 0 || BindAtStart() == 0) return 0;
    CKeisenSegmentList vertical;
    CKeisenSegmentList horizontal;
    return BuildSegments(vertical, horizontal) && ApplySegments(vertical, horizontal) ? 1 : 0;
}

int CKeisenBoxDrawer::PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) {
    return PrepareBoxLines(first, last);
}

int CKeisenBoxDrawer::ExtendTextTo(const CKeisenHalfPoint& point, int32_t flag) { return ExtendBoxText(point, flag); }

int CKeisenBoxDrawer::SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag) {
    return SplitBoxLines(first, last, flag);
}

int CKeisenBoxDrawer::Refresh(int32_t a, int32_t b) {
    return b == -1 || b >= a ? CKeisenDrawer::Refresh(a, b) : 1;
}

int CKeisenBoxDrawer::Relayout(int32_t a, int32_t b) { return RelayoutBox(a, b); }

int CKeisenBoxDrawer::Redraw(int32_t a, int32_t b) { return RedrawToEnd(a, b); }

int CKeisenBoxDrawer::InitForm(CVireonControl& control, const CKeisenFormMargins& form) {
    if (CKeisenDrawer::Init(control, nullptr) == 0) return 0;
    SetForm(&form);
    SetDrawFlag(true);
    SetRoundCorner(false);
    return 1;
}

bool CKeisenBoxDrawer::DrawForm(CVireonControl& control, int32_t formId, int32_t lineCount, int32_t columnCount,
                                uint32_t color, const CTextPos& position) {
    CKeisenRegularForm form;
    if (InitForm(control, form) == 0) return false;
    CEditLayoutState& state = editRoot_->GetLayoutState();
    if (BindAt(position.GetLayoutKey(state), position.ComputePage(state)) == 0) return false;
    CKeisenHalfPoint origin;
    if (!CKeisenHalfPoint::FromPos(position, origin)) {
        error_ = kErrorBind;
        return false;
    }
    origin.x = 1;
    origin.y |= 1;
    const int32_t line = origin.y / 2;
    if (!CheckParagraph(line)) return false;
    if (cursor_->CheckLine(0) == CTableParaCursor::kOnTable) return false;
    // Half positions are twice the line's advance, so an advance of 40 gives 80. The product is
    // taken in 64 bits and capped at kUnsetStart before it is narrowed to 32 bits, so a huge
    // advance cannot overflow.
    const int64_t advance = GetAreaLayout()->Lines().GetLineAdvanceAt(line);
    const int64_t halfCells = 2 * advance;
    form.Build(formId, lineCount, columnCount, color, static_cast<int32_t>(std::min<int64_t>(halfCells, kUnsetStart)));
    if (form.GetColumnWidth() <= 1) return false;
    CKeisenSegmentList vertical;
    CKeisenSegmentList horizontal;
    try {
        if (!BuildFormSegments(vertical, horizontal, origin, form)) {
            error_ = kErrorBind;
            return false;
        }
    } catch (const std::bad_alloc&) {
        error_ = kErrorMemory;
        return false;
    }
    return ApplySegments(vertical, horizontal);
}

}  // namespace vlk
