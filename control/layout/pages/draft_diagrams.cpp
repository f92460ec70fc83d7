// The ruled-line objects of the draft walk's band: after the band's last line, every ruled-line
// object whose text lies in the band is visited with its box (level 8), its rectangle given in
// draft coordinates.

#include <algorithm>

#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_search.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object_kinds.h"
#include "control/layout/pages/ruled_object_offset.h"
#include "platform/util/saturate.h"

namespace vlk {

// Stores the index and the looked-up box before it knows whether they serve, so a false return
// leaves both members changed and the caller has to clear them or take the next object. The box's
// last line is laid out here because GetDiagramRect later reads draft positions from the lines.
bool CALayoutDraftInterface::TakeDiagram(int32_t index) {
    diagramId_ = index;
    diagramBox_ = manager_.FindObject(CALayoutKey{layout_kind::kRuledLine, index, 0, 0, 0});
    if (diagramBox_ == nullptr || area_ == nullptr) return false;
    return manager_.EnsureLineLaidOut(*area_, diagramBox_->GetLastLine()) >= 0;
}

// A negative lastLine means that no line bounds the band from below, as when NextPage runs out of
// pages, and the search then reaches to the end of the text. State from an earlier search is
// dropped first, so every early return leaves no current object.
int CALayoutDraftInterface::FirstDiagram(int32_t lastLine) {
    diagramSearch_.reset();
    diagramId_ = 0;
    diagramBox_ = nullptr;
    if (FindArea() == nullptr) return 0;
    const CALayoutLine* firstLine = area_->GetLine(std::max(firstVisible_, 0));
    if (firstLine == nullptr) return 0;
    const int32_t from = firstLine->StartPos();
    const CALayoutLine* after = lastLine >= 0 ? area_->GetLine(lastLine + 1) : nullptr;
    // The range includes both ends: if the line after lastLine starts at position 120, the search
    // stops at 119.
    const int32_t to = (after != nullptr ? after->StartPos() : area_->Table().TextEnd()) - 1;
    if (to < from) return 0;
    diagramSearch_ = CreateKeisenSearch(manager_);
    if (diagramSearch_ == nullptr) return 0;
    CKeisenObject object;
    int32_t relative = 0;
    const auto textId = static_cast<uint32_t>(areaId_);
    int32_t index = 0;
    if (diagramSearch_->FindFirst(textId, from, to, object, relative) != 1 ||
        diagramSearch_->GetAbsoluteIndex(textId, relative, index) == 0 || !TakeDiagram(index)) {
        diagramSearch_.reset();
        diagramId_ = 0;
        diagramBox_ = nullptr;
        return 0;
    }
    level_ = kLevelDiagram;
    return 1;
}

// Goes on with the search that FirstDiagram opened. Once it is exhausted, level_ returns to
// kLevelStart, after which GetDiagramRect answers null.
int CALayoutDraftInterface::NextDiagram() {
    CKeisenObject object;
    int32_t relative = 0;
    int32_t index = 0;
    const auto textId = static_cast<uint32_t>(areaId_);
    // An object whose box is missing is passed over; the search ends with the objects.
    while (diagramSearch_ != nullptr && level_ == kLevelDiagram && diagramSearch_->FindNext(object, relative) == 1) {
        if (diagramSearch_->GetAbsoluteIndex(textId, relative, index) != 0 && TakeDiagram(index)) return 1;
    }
    diagramSearch_.reset();
    diagramId_ = 0;
    diagramBox_ = nullptr;
    level_ = kLevelStart;
    return 0;
}

CALayoutPoint CALayoutDraftInterface::AnchorToDraftPoint(int32_t position, int16_t side, int32_t halfColumns) {
    CALineServices& lines = area_->Lines();
    const int32_t endMark = lines.EndMarkIndex();
    const int32_t start = std::clamp(firstVisible_, 0, std::max(endMark - 1, 0));
    const CALayoutLine* startLine = area_->GetLine(start);
    const bool backward = startLine != nullptr && position < startLine->StartPos();
    const int32_t n = std::clamp(lines.FindLineOfPosition(start, position, backward), 0, std::max(endMark - 1, 0));
    const int32_t height = lines.GetLineDraftAdvance(n);
    // For a line at draft Y 200 with an advance of 21, a top-side anchor gives 210 and any other
    // side 220, the line's last row. The sum is made in 64 bits and saturated afterwards.
    const int64_t y = int64_t{lines.GetLineDraftY(n)} + (side == CKeisenObject::kTopSide ? height / 2 : height - 1);
    return {RuledObjectOffset(lines, n, halfColumns), plat::SaturateInt32(y)};
}

CALayoutRect* CALayoutDraftInterface::GetDiagramRect(CALayoutRect& out) {
    if (level_ != kLevelDiagram || area_ == nullptr) return nullptr;
    out = {};
    CKeisenObject object;
    // An object that can't be read still yields a rectangle, all zeros; null is kept for a walk
    // that isn't on an object.
    if (diagramSearch_ == nullptr || diagramSearch_->GetObject(diagramId_, object) != 1) return &out;
    const KeisenAnchor start = object.GetStart();
    const KeisenAnchor end = object.GetEnd();
    const CALayoutPoint topLeft = AnchorToDraftPoint(start.Position, start.Side, start.X);
    const CALayoutPoint bottomRight = AnchorToDraftPoint(end.Position, end.Side, end.X);
    out = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
    return &out;
}

}  // namespace vlk
