// A range unit: its ends put in order and snapped, its state, its highlight.
#include "control/editing/range_unit.h"

#include <array>
#include <new>
#include <tuple>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_rects.h"
#include "control/layout/pages/layout_keys.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// The unit codes of types 0-7.
constexpr std::array<int32_t, CRangeUnit::kLastType + 1> kUnitCodes = {1, 6, 2, 3, 4, 5, 20, 30};

// Compares by line first, then by item. Page and character index are left out, so two positions on
// the same item count as equal here even when their indices differ.
auto Order(const CTextPos& p) { return std::tie(p.Line, p.Item); }

}  // namespace

int32_t CRangeUnit::UnitCode(int32_t type) {
    if (type < 0 || type > kLastType) return -1;
    return kUnitCodes[static_cast<size_t>(type)];
}

// For example, code 20 is found at index 6 and gives type 6, while code 6 gives type 1.
int32_t CRangeUnit::TypeOfUnitCode(int32_t code) {
    for (int32_t type = 0; type <= kLastType; ++type) {
        if (kUnitCodes[static_cast<size_t>(type)] == code) return type;
    }
    return -1;
}

CRangeUnit::CRangeUnit() = default;

// ClearMarks reaches the range table through the plain pointer owner_, so the owner has to outlive
// a marked unit.
CRangeUnit::~CRangeUnit() { ClearMarks(); }

CRangeUnit::CRangeUnit(CRangeUnit&&) noexcept = default;

// The marks are swapped but owner_ is only copied, so the unit moved from can still reach a table
// through its own owner_ to take out the mark it was handed. Both units therefore need to share
// one range table.
CRangeUnit& CRangeUnit::operator=(CRangeUnit&&) noexcept = default;

std::unique_ptr<CRangeUnit> CRangeUnit::Make(CEditPublic& owner) {
    try {
        auto unit = std::make_unique<CRangeUnit>();
        if (unit->CreateCursors(owner)) return unit;
    } catch (const std::bad_alloc&) {
    } catch (const plat::CMemoryException&) {
    }
    return nullptr;
}

bool CRangeUnit::CreateCursors(CEditPublic& owner) {
    try {
        // The cursor comes first: if making it throws, owner_ has not been changed.
        cursor_ = std::make_unique<CParaCursor>(owner.GetLayoutState());
        owner_ = &owner;
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const plat::CMemoryException&) {
    }
    cursor_.reset();
    return false;
}

void CRangeUnit::Begin(int32_t type, const CTextPos& anchor, const CTextPos& extent) {
    type_ = type;
    anchor_ = anchor;
    extent_ = extent;
    firstWordStart_ = firstWordEnd_ = -1;
    // A fixed end left by an earlier Finish(true) would stop NormalizeEnds from moving the new
    // range's end to the end of the text.
    flags_ &= ~kFlagFixedEnd;
    open_ = false;
    if (rects_ != nullptr) rects_->Reset();
    static_cast<void>(Normalize());
    RefreshHighlight();
    // Set up also when the ends make no range: the unit is then set up but not open.
    state_ = kSetUp;
}

void CRangeUnit::Extend(const CTextPos& extent) {
    if (type_ == kTypeToTextEnd || type_ == kTypeWholeText) return;
    // Any change counts, also an index that moved under the same item (the text changed).
    const bool moved = extent != extent_;
    extent_ = extent;
    if (!moved) return;
    static_cast<void>(Normalize());
    RefreshHighlight();
}

// Running out of memory while snapping closes the unit instead of passing the exception on. The
// start and end may then be only partly snapped.
bool CRangeUnit::Normalize() {
    try {
        open_ = NormalizeEnds();
    } catch (const std::bad_alloc&) {
        open_ = false;
    } catch (const plat::CMemoryException&) {
        open_ = false;
    }
    RecomputeLineFlags();
    return open_;
}

bool CRangeUnit::NormalizeEnds() {
    // Ends in different texts have no order. The start and end keep their earlier values, and only
    // the closed state tells that they are out of date.
    if (anchor_.TextId != extent_.TextId) return false;
    const bool reversed = Order(extent_) < Order(anchor_);
    flags_ = reversed ? (flags_ | kFlagReversed) : (flags_ & ~kFlagReversed);
    start_ = reversed ? extent_ : anchor_;
    end_ = reversed ? anchor_ : extent_;
    const bool equal = Order(start_) == Order(end_);
    // A character range with both ends on one item is empty. The other snapping types go on, since
    // a single position can still grow to a whole word or line.
    if (equal && type_ == kTypeCharacters) return false;
    switch (type_) {
        case kTypeCharacters:
            if (cursor_ != nullptr && !SnapEnd(end_)) return false;
            return start_.CharIndex >= 0 && start_.CharIndex < end_.CharIndex;
        case kTypeWords:
            return SnapWords(start_, end_) && start_.CharIndex < end_.CharIndex;
        case kTypeLines:
        case kTypeParagraphs:
        case kTypePages:
            return SnapStart(start_) && SnapEnd(end_) && start_.CharIndex < end_.CharIndex;
        case kTypeRectangle:
            // A box needs only two differing corners. Its character indices are not checked, and
            // Finish likewise accepts a box without them.
            return start_ != end_;
        case kTypeToTextEnd:
        case kTypeWholeText:
            if (!SnapStart(start_)) return false;
            if ((flags_ & kFlagFixedEnd) == 0 && !SnapToTextEnd(end_)) return false;
            return start_.CharIndex >= 0 && start_.CharIndex < end_.CharIndex;
        default:
            return true;
    }
}

void CRangeUnit::RecomputeLineFlags() {
    const bool oneLine = start_.TextId == end_.TextId && start_.Line == end_.Line;
    flags_ = oneLine ? (flags_ | kFlagOneLine) : (flags_ & ~kFlagOneLine);
}

int CRangeUnit::Finish(bool fixEnd) {
    if (type_ == kTypeToTextEnd || type_ == kTypeWholeText) {
        flags_ = fixEnd ? (flags_ | kFlagFixedEnd) : (flags_ & ~kFlagFixedEnd);
        // A failure here returns before the anchor and extent are replaced, so they still hold the
        // ends as they were given.
        if (!fixEnd && open_ && !SnapToTextEnd(end_)) return 0;
    }
    anchor_ = start_;
    extent_ = end_;
    if (type_ != kTypeRectangle && (start_.CharIndex < 0 || end_.CharIndex < 0)) return 0;
    if ((flags_ & kFlagFixedEnd) == 0) RecomputeLineFlags();
    // A true result also means that cursor_ exists and has the unit's text selected, which the key
    // lookup below relies on.
    if (RecomputeRuledLineFlag()) {
        const CALayoutKey key = cursor_->GetParaLayoutKey(start_.Line);
        // ResolveMarkedEnds later writes this page back to all four positions, after resolving
        // them from character indices.
        markedPage_ = key.Kind == layout_kind::kHeaderFooter ? start_.Page : kNoPage;
    }
    return 1;
}

bool CRangeUnit::RecomputeRuledLineFlag() {
    flags_ &= ~kFlagRuledLine;
    if (cursor_ == nullptr || !SelectText(start_.TextId)) return false;
    for (int32_t line = start_.Line; line <= end_.Line; ++line) {
        // A seek that lands on another line ends the scan. The method still returns true, with the
        // flag clear because no ruled line was met before.
        if (cursor_->SeekPara(line) != line) break;
        if (cursor_->IsKeisenPara() != 0) {
            flags_ |= kFlagRuledLine;
            break;
        }
    }
    return true;
}

void CRangeUnit::SetDeferRedraw(bool on) {
    flags_ = on ? (flags_ | kFlagDeferRedraw) : (flags_ & ~kFlagDeferRedraw);
}

void CRangeUnit::RefreshHighlight() {
    highlightOwed_ = false;
    if (cursor_ == nullptr || owner_ == nullptr) return;
    if (!open_) {
        if (rects_ != nullptr) rects_->Hide();
        return;
    }
    if (rects_ == nullptr) {
        try {
            rects_ = std::make_unique<CRangeRects>(*owner_, *cursor_);
        } catch (const std::bad_alloc&) {
            // The range stays open without a highlight. As rects_ is still null, the next refresh
            // tries again.
            return;
        } catch (const plat::CMemoryException&) {
            return;
        }
    }
    // Either reason is enough to hold the redraw. The hold is set before BuildRects so that it
    // already applies to the new rectangles.
    rects_->SetHold(proofreadHold_ || (flags_ & kFlagDeferRedraw) != 0);
    static_cast<void>(rects_->BuildRects(HighlightKind(), start_, end_));
}

int32_t CRangeUnit::HighlightKind() const {
    if (type_ == kTypeCharacters || type_ == kTypeWords) return CRangeRects::kKindChars;
    if (type_ == kTypeRectangle) return CRangeRects::kKindBox;
    if (type_ == kTypeToTextEnd || type_ == kTypeWholeText) return CRangeRects::kKindToEnd;
    return CRangeRects::kKindLines;
}

void CRangeUnit::DropHighlight() {
    rects_.reset();
}

bool CRangeUnit::SetProofreadHold(bool on) {
    proofreadHold_ = on;
    if (rects_ != nullptr) {
        if (on) {
            rects_->SetHold(true);
        } else if ((flags_ & kFlagDeferRedraw) == 0) {
            rects_->ReleaseHold();
        }
    }
    return proofreadHold_;
}

void CRangeUnit::HideHighlight() {
    if (rects_ != nullptr) rects_->Hide();
}

int CRangeUnit::BeginSpan(int32_t type, uint16_t textId, int32_t start, int32_t end) {
    CTextPos anchor;
    CTextPos extent;
    // Both positions are resolved before Begin, so a bad span leaves the unit as it was. Begin
    // then snaps to the type, and the range may cover more than the characters given.
    if (start < 0 || end <= start || !PositionOfIndex(textId, start, false, anchor) ||
        !PositionOfIndex(textId, end, true, extent)) {
        return 0;
    }
    Begin(type, anchor, extent);
    return IsOpen() ? 1 : 0;
}

int CRangeUnit::ResolveSpan(int32_t start, int32_t end) {
    const uint16_t textId = start_.TextId;
    CTextPos first;
    CTextPos last;
    // The old ends are replaced only when both new ones resolve; otherwise the unit just closes.
    // Nothing is snapped to the type here, so a merged span is taken exactly as given.
    open_ = start < end && PositionOfIndex(textId, start, false, first) && PositionOfIndex(textId, end, true, last);
    if (open_) {
        anchor_ = start_ = first;
        extent_ = end_ = last;
        flags_ &= ~kFlagReversed;
    }
    RecomputeLineFlags();
    if (rects_ != nullptr) rects_->Reset();
    RefreshHighlight();
    return open_ ? 1 : 0;
}

int32_t CRangeUnit::RowOnPage(const CTextPos& end) const {
    if (end.TextId != CTextPos::kBodyText || cursor_ == nullptr || cursor_->SelectText(end.TextId) == 0) return end.Line;
    const int32_t first = cursor_->FirstParaOfPage(end.Page);
    return first >= 0 ? end.Line - first : end.Line;
}

int32_t CRangeUnit::GetLineItemCount(int32_t line) {
    if (rects_ != nullptr) return rects_->GetItemCount(line);
    // The seek comes last because GetLastLine takes no line number and reads the one the cursor
    // stands on.
    if (cursor_ == nullptr || line < 0 || !SelectText(start_.TextId) || cursor_->SeekPara(line) != line) return -1;
    return cursor_->GetLastLine(false) + 1;
}

}  // namespace vlk
