/*
 * Walks one area line by line in draft coordinates, from the line at the top of a clip rectangle
 * to the last one starting within it, and separately places a single line at a given point. First
 * finds the area and loads the starting line, and Next advances from there, so First must succeed
 * before Next. Both go through one loading step that fills the shared line number, draft position,
 * flags and image offset, which the queries then read. The placed line keeps no walk: each call
 * sets its state anew.
 */
#include "control/layout/pages/layout_draft_interface.h"

#include <algorithm>

#include "control/areas/area_geometry.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// How far below its draft y a line's draft band begins its text (half the draft gap).
constexpr int32_t kDraftTextDrop = CALineServices::kDraftGap / 2;

}  // namespace

CALayoutDraftInterface::CALayoutDraftInterface(CALayoutManager& manager, const Request& request)
    : manager_(manager), clip_(request.clip), areaId_(request.areaId), startPage_(request.startPage),
      visitDiagrams_(request.visitDiagrams) {}

// Looks the area up once and keeps the pointer; a failed lookup is not remembered, so the next
// call tries again.
CAAreaLayout* CALayoutDraftInterface::FindArea() {
    if (area_ == nullptr) area_ = manager_.GetAreaLayoutById(areaId_);
    return area_;
}

// Loads the state of line n. The end mark counts as a line without a record, so its flags and
// image offset are 0, while a missing record before the end mark is a failure.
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
    imageOffset_ = 0;
    if (record != nullptr) {
        // The laid-out baseline less the draft baseline. With SpaceBefore 10, Ascent 200, Y 1000,
        // DraftAscent 150 and DraftY 900 this is 160 less the text drop, and TransformPoint takes
        // v 1210 to 1050 plus the drop. The sum is 64-bit so that it cannot overflow before it is
        // saturated.
        int64_t offset = int64_t{record->SpaceBefore} + record->Ascent + record->Y - record->DraftAscent - record->DraftY -
                         kDraftTextDrop;
        if ((record->Flags & line_flag::kHasRuby) != 0) offset -= record->StdHeight / 2;
        imageOffset_ = plat::SaturateInt32(offset);
    }
    return true;
}

CALayoutPoint CALayoutDraftInterface::TransformPoint(int32_t u, int32_t v) const {
    if (level_ != kLevelLine) return {u, v};
    return {u, plat::SaturateInt32(int64_t{v} - imageOffset_)};
}

// Hidden lines are still visited by the walk; they just don't become the last shown line.
void CALayoutDraftInterface::NoteShown() {
    if (!IsHiddenParagraph()) lastShown_ = line_;
}

int CALayoutDraftInterface::First() {
    level_ = kLevelBox;
    if (FindArea() == nullptr) return 0;
    const int32_t endMark = area_->Lines().EndMarkIndex();
    if (endMark <= 0) return 0;
    // The line whose band holds the clip top; the first line when the clip starts above it.
    const int32_t first = std::max(0, area_->Lines().FindLineAtDraftY(clip_.Top, 0));
    // SetLine must run before the clip test because it fills draftY_. A line starting exactly at
    // the clip bottom is still visited.
    if (first >= endMark || !SetLine(first) || draftY_ > clip_.Bottom) return 0;
    level_ = kLevelLine;
    NoteShown();
    return 1;
}

// When the walk ends, the level drops back to the box, so further calls return 0 until First
// succeeds again.
int CALayoutDraftInterface::Next() {
    if (level_ != kLevelLine || area_ == nullptr) return 0;
    const int32_t candidate = line_ + 1;
    if (candidate >= area_->Lines().EndMarkIndex() || !SetLine(candidate) || draftY_ > clip_.Bottom) {
        level_ = kLevelBox;
        return 0;
    }
    NoteShown();
    return 1;
}

CALayoutRect* CALayoutDraftInterface::GetLineRect(CALayoutRect& out) const {
    if (level_ != kLevelLine || area_ == nullptr) return nullptr;
    const CALayoutObject* box = manager_.FindObjectForLine(area_, line_);
    if (box == nullptr) return nullptr;
    const CALayoutRect inner = box->GetInnerRect();
    const bool vertical = box->IsVerticalWriting() != 0;
    const CALayoutLine* record = atEnd_ == 0 ? area_->GetLine(line_) : nullptr;
    const int64_t bottom = record != nullptr ? int64_t{record->DraftY} + record->GetDraftHeight() + CALineServices::kDraftGap
                                             : int64_t{draftY_} + draftHeight_;
    // Draft lines run horizontally even for vertical writing, so the box's top and bottom then
    // serve as the left and right edges.
    out = {vertical ? inner.Top : inner.Left, draftY_, vertical ? inner.Bottom : inner.Right,
           plat::SaturateInt32(bottom)};
    return &out;
}

// Works before First as well, falling back to the main area while no area has been looked up.
int32_t CALayoutDraftInterface::GetColumnHeight() {
    CAAreaLayout* area = area_ != nullptr ? area_ : manager_.GetMainArea();
    if (area == nullptr) return 0;
    const int32_t last = area->GetLastLaidOutLine();
    if (last < 0) return 0;
    return std::max(0, area->LinesAt(last).GetLineDraftY(last) - 1);
}

bool CALayoutDraftInterface::IsHiddenParagraph() const { return (flags_ & line_flag::kDraftHidden) != 0; }

bool CALayoutDraftInterface::IsCommentParagraph() const { return (flags_ & line_flag::kCommentParagraph) != 0; }

bool CALayoutDraftInterface::EndsComposedStretch() const { return (flags_ & line_flag::kEndsAtCode12) != 0; }

bool CALayoutDraftInterface::IsObjectLine() const { return (flags_ & line_flag::kObjectLine) != 0; }

int CALayoutDraftInterface::GetRegionMark(int32_t& kind, int32_t& value) const {
    if (level_ != kLevelLine || area_ == nullptr || atEnd_ != 0 || !IsObjectLine()) return 0;
    return area_->LinesAt(line_).GetObjectLineInfo(line_, kind, value) != 0 ? 1 : 0;
}

// Only lines of the main area can end a page here; the page number is range-checked before its
// last line is read.
bool CALayoutDraftInterface::IsPageEndLine() const {
    if (level_ != kLevelLine || area_ == nullptr || atEnd_ != 0 || area_ != manager_.GetMainArea()) return false;
    const int32_t page = manager_.FindPageOfLine(area_, line_);
    return page >= 0 && page < manager_.GetPageCount() && manager_.LastLineOfPage(page) == line_;
}

CALayoutPlacedLine::CALayoutPlacedLine(CALayoutManager& manager, int16_t areaId)
    : CALayoutCommonInterface(manager, 0, 0), areaId_(areaId) {}

// The state is cleared first, so a failed call leaves no area or record from an earlier line.
int CALayoutPlacedLine::StandOnLine(int32_t n, CALayoutPoint at, int32_t vertical) {
    level_ = walk_level::kPaper;
    area_ = nullptr;
    lineRecord_ = nullptr;
    CAAreaLayout* area = manager_.GetAreaLayoutById(areaId_);
    if (area == nullptr || n < 0) return 0;
    const int32_t endMark = area->LinesAt(n).EndMarkIndex();
    CALayoutLine* record = n < endMark ? area->GetLine(n) : nullptr;
    if (record == nullptr) return 0;
    level_ = walk_level::kLine;
    area_ = area;
    line_ = n;
    lastIndex_ = endMark;
    lineRecord_ = record;
    lineHeight_ = record->Height;
    vertical_ = vertical != 0 ? 1 : 0;
    // Box coordinates: (u, v) lands on (left + u, top + v), or (right - v, top + u) vertically.
    innerRect_ = {};
    // The origin is set back by the line's own Y, so that v equal to Y lands on the given point.
    // With Y 300 and a point at 500, horizontal writing gets Top 200 and 200 + 300 = 500; vertical
    // writing gets Right 800 and 800 - 300 = 500.
    if (vertical_ != 0) {
        innerRect_.Right = plat::SaturateInt32(int64_t{at.X} + record->Y);
        innerRect_.Top = at.Y;
    } else {
        innerRect_.Left = at.X;
        innerRect_.Top = plat::SaturateInt32(int64_t{at.Y} - record->Y);
    }
    return 1;
}

}  // namespace vlk
