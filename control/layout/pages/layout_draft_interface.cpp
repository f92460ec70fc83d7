#include "control/layout/pages/layout_draft_interface.h"

#include <algorithm>

#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

CALayoutDraftInterface::CALayoutDraftInterface(CALayoutManager& manager, const Request& request)
    : manager_(manager), clip_(request.clip), areaId_(request.areaId) {}

CAAreaLayout* CALayoutDraftInterface::FindArea() {
    if (area_ == nullptr) area_ = manager_.GetAreaLayoutById(areaId_);
    return area_;
}

bool CALayoutDraftInterface::SetLine(int32_t n) {
    CALineServices& lines = area_->LinesAt(n);
    const int32_t endMark = lines.EndMarkIndex();
    if (endMark < 0) return false;
    line_ = n;
    draftY_ = lines.GetLineDraftY(n);
    draftHeight_ = lines.GetLineDraftAdvance(n);
    atEnd_ = n >= endMark ? 1 : 0;
    const CALayoutLine* record = atEnd_ == 0 ? area_->GetLine(n) : nullptr;
    if (atEnd_ == 0 && record == nullptr) return false;
    flags_ = record != nullptr ? record->Flags : 0;
    return true;
}

int CALayoutDraftInterface::First() {
    level_ = kLevelBox;
    if (FindArea() == nullptr) return 0;
    const int32_t endMark = area_->Lines().EndMarkIndex();
    if (endMark <= 0) return 0;
    // The line whose band holds the clip top; the first line when the clip starts above it.
    const int32_t first = std::max(0, area_->Lines().FindLineAtDraftY(clip_.Top, 0));
    if (first >= endMark || !SetLine(first) || draftY_ > clip_.Bottom) return 0;
    level_ = kLevelLine;
    return 1;
}

int CALayoutDraftInterface::Next() {
    if (level_ != kLevelLine || area_ == nullptr) return 0;
    const int32_t candidate = line_ + 1;
    if (candidate >= area_->Lines().EndMarkIndex() || !SetLine(candidate) || draftY_ > clip_.Bottom) {
        level_ = kLevelBox;
        return 0;
    }
    return 1;
}

bool CALayoutDraftInterface::IsHiddenParagraph() const { return (flags_ & line_flag::kDraftHidden) != 0; }

bool CALayoutDraftInterface::EndsComposedStretch() const { return (flags_ & line_flag::kEndsAtCode12) != 0; }

bool CALayoutDraftInterface::IsObjectLine() const { return (flags_ & line_flag::kObjectLine) != 0; }

}  // namespace vlk
