// What the display units and the ruled-line view ask of a layout interface during a walk: the
// neighbouring lines and their bands, the frame at the cursor, the inner rectangle and an area
// context of the current object, and the ruby and inline-group texts of the current line.

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// The band between two block-axis boundaries of the current box.
CALayoutRect BandBetween(const CALayoutRect& inner, bool vertical, int32_t top, int32_t bottom) {
    if (vertical) return {inner.Right - bottom, inner.Top, inner.Right - top, inner.Bottom};
    return {inner.Left, inner.Top + top, inner.Right, inner.Top + bottom};
}

}  // namespace

int CALayoutCommonInterface::HasNextLineInBox() const {
    if (area_ == nullptr) return 0;
    const int32_t last = std::min(lastLine_, lastIndex_ - 1);
    return line_ + 1 <= last ? 1 : 0;
}

int CALayoutCommonInterface::HasPrevLineInBox() const {
    return object_ != nullptr && area_ != nullptr && line_ - 1 >= object_->GetFirstLine() ? 1 : 0;
}

CALayoutRect* CALayoutCommonInterface::GetNextLineBand(CALayoutRect& out) { return LineBandAt(line_ + 1, out); }

CALayoutRect* CALayoutCommonInterface::GetPrevLineBand(CALayoutRect& out) { return LineBandAt(line_ - 1, out); }

// The boundaries are asked through the virtual operations, so that the draft interface
// answers with its own; the cursor's line is restored afterwards.
CALayoutRect* CALayoutCommonInterface::LineBandAt(int32_t line, CALayoutRect& out) {
    const int32_t savedLine = line_;
    CALayoutLine* const savedRecord = lineRecord_;
    line_ = line;
    lineRecord_ = RecordOfLine(line_);
    const int32_t top = GetLineTopBoundary();
    const int32_t bottom = GetLineBottomBoundary();
    line_ = savedLine;
    lineRecord_ = savedRecord;
    out = BandBetween(innerRect_, vertical_ != 0, top, bottom);
    return &out;
}

int32_t CALayoutCommonInterface::GetFrameIdAtNode() const {
    const CALayoutObject* object = ObjectAtNode();
    return object != nullptr && object->IsFrameBox() != 0 ? object->GetKey().Number : -1;
}

int32_t CALayoutCommonInterface::GetEmbedFrameIdAtNode() const {
    const CALayoutObject* object = ObjectAtNode();
    return object != nullptr && object->Kind() == layout_kind::kEmbedFrame ? object->GetKey().Number : -1;
}

CALayoutRect* CALayoutCommonInterface::GetObjectInnerRect(CALayoutRect& out) const {
    if (object_ == nullptr) return nullptr;
    out = object_->GetInnerRect();
    return &out;
}

AreaContextPtr CALayoutCommonInterface::CreateObjectAreaContext() const {
    if (object_ == nullptr) return nullptr;
    return CreateAreaContextFor(manager_, object_->GetAreaKey());
}

// The ruby text of the loaded line's n-th ruby; items must be its table's loaded line.
CALineItemArray* CALayoutCommonInterface::LoadRubyTextAt(CALineItemArray& items, int32_t n) {
    if (area_ == nullptr) return nullptr;
    CALineTable& table = area_->Table();
    return table.ItemArray.get() == &items ? table.LoadRubyText(n) : nullptr;
}

// The inner text of the loaded line's n-th inline group; items must be its table's loaded line.
CALineItemArray* CALayoutCommonInterface::LoadGroupTextAt(CALineItemArray& items, int32_t n) {
    if (area_ == nullptr) return nullptr;
    CALineTable& table = area_->Table();
    return table.ItemArray.get() == &items ? table.LoadGroupText(n) : nullptr;
}

}  // namespace vlk
