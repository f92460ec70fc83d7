// The figure of a make gesture: trace corners, the tip of a brace, a box's partitions and
// divided lines, the kind changes and the repeat of the last line.

#include <algorithm>
#include <cstdlib>
#include <new>

#include "control/editing/edit_public.h"
#include "control/tablerows/keisen_grid_steps.h"
#include "control/tablerows/keisen_make_operation.h"

namespace vlk {

using keisen_grid::ColumnDistance;
using keisen_grid::LineDistance;
using keisen_grid::SameGridPoint;
using keisen_operation_kind::kBox;
using keisen_operation_kind::kBrace;
using keisen_operation_kind::kFreeLine;
using keisen_operation_kind::kTrace;
using keisen_operation_state::kIdle;
using keisen_operation_state::kStartSet;

bool CKeisenMakeOperation::Bend(const CTextPos& a, const CTextPos& b, const CTextPos& c) {
    if (SameGridPoint(a, b) || SameGridPoint(b, c)) return false;
    if (keisen_grid::SameLine(a, b)) return !keisen_grid::SameLine(b, c);
    return !keisen_grid::SameColumn(b, c);
}

CTextPos CKeisenMakeOperation::AlignToStart(const CTextPos& start, CTextPos p) const {
    const int64_t lines = LineDistance(start, p, true);
    const int64_t columns = ColumnDistance(start, p, true);
    // A line step weighs twice a column step: distances of 2 lines and 5 columns give horizontal
    // (4 < 5), 2 and 4 give vertical, since a tie is not less.
    bool horizontal = 2 * lines < columns;
    // A brace in change mode keeps the direction of the picked object, read from the shape byte
    // that StorePicked put lowest in the word, however far the pointer has moved.
    if (kind_ == kBrace && IsChangeMode()) {
        const int32_t low = pickedWords_[1] & 0xFF;
        horizontal = low != 0 && low != 2;
    }
    if (horizontal) {
        // The page goes along with the line; in the vertical case p keeps its own line and
        // therefore its own page.
        p.Page = start.Page;
        p.Line = start.Line;
        p.LineHalf = start.LineHalf;
    } else {
        p.Item = start.Item;
        p.ColumnHalf = start.ColumnHalf;
    }
    return p;
}

// Running out of memory becomes an error code and a false result, with the corner list unchanged.
bool CKeisenMakeOperation::AddCorner(const CTextPos& p) {
    try {
        corners_.push_back(p);
    } catch (const std::bad_alloc&) {
        error_ = keisen_error::kOutOfMemory;
        return false;
    }
    return true;
}

// The corner that may be added is current_, the point before p; p itself is not stored here. A
// true result with added 0 means the path runs straight on or a point repeats, and false means
// only that memory ran out.
bool CKeisenMakeOperation::AddTracePoint(const CTextPos& p, int32_t& added) {
    added = 0;
    // This may refer into corners_, so it must not be used after AddCorner, which can reallocate
    // the list.
    const CTextPos& previous = corners_.empty() ? start_ : corners_.back();
    if (!Bend(previous, current_, p)) return true;
    if (!AddCorner(current_)) return false;
    added = 1;
    return true;
}

int32_t CKeisenMakeOperation::RemoveLastCorner() {
    if (corners_.empty()) return 1;
    // The open end returns to the removed corner, so the trace now ends where that corner was.
    current_ = corners_.back();
    corners_.pop_back();
    return 1;
}

// The pointer refers into the vector, so adding or deleting partitions can invalidate it.
CKeisenLineElement* CKeisenMakeOperation::PartitionAt(int32_t index) {
    return index >= 0 && index < GetPartitionCount() ? &partitions_[static_cast<size_t>(index)] : nullptr;
}

void CKeisenMakeOperation::DeletePartition(int32_t index) {
    if (index < 0 || index >= GetPartitionCount()) return;
    partitions_.erase(partitions_.begin() + index);
}

int32_t CKeisenMakeOperation::EffectiveBraceType() const {
    if (state_ == kIdle) return braceType_;
    if (endFlags_.B != 0) return 1;
    if (braceFlags_[0] == 0) return braceType_;
    if (braceFlags_[1] != 1) return 2;
    // Both flags set reverse the brace switch: StorePicked sets them when the picked object's mark
    // disagrees with the switch, so switch 1 yields 0 and switch 0 yields 1.
    return braceType_ == 0 ? 1 : 0;
}

// For a type other than 0 the list must already hold the start and end as its first two elements;
// the tip is appended after them.
bool CKeisenMakeOperation::AppendBraceElements(std::vector<CKeisenLineElement>& elements) {
    const int32_t type = EffectiveBraceType();
    if (type == 0) return true;
    CTextPos tip = bracePosition_;
    if (type == 1) {
        const CTextPos& s = elements[0].Position;
        const CTextPos& e = elements[1].Position;
        if (keisen_grid::SameLine(s, e)) {
            const int32_t d = ColumnDistance(s, e, true);
            tip = keisen_grid::IsRightOf(s, e) ? e : s;
            // The move always runs forward from the left end, yet the tip lies d / 2 from the
            // start either way. With d = 5 and the start on the right, it moves 3 from the end,
            // which leaves 2 to the start.
            keisen_grid::MoveColumns(tip, keisen_grid::IsRightOf(s, e) ? d - d / 2 : d / 2);
        } else {
            const int32_t d = LineDistance(s, e, true);
            tip = keisen_grid::IsBelow(s, e) ? e : s;
            keisen_grid::MoveLines(tip, keisen_grid::IsBelow(s, e) ? d - d / 2 : d / 2);
        }
        if (CEditPublic* root = EditRoot()) tip.Page = tip.ComputePage(root->GetLayoutState());
    }
    elements.push_back(Element(tip));
    return true;
}

// Expects the box corners as elements 0 and 1, with lines to respect after them. It narrows the
// box to the gap around the base, bounded by the nearest such lines or the box edges, and fills
// that gap with divided lines. Lines appended by an earlier call count as bounds too.
bool CKeisenMakeOperation::Divide(const DivideSettings& settings, bool lines, std::vector<CKeisenLineElement>& elements) {
    // Along the lines (rows stacked downwards) or the columns (rightwards).
    const auto distance = lines ? LineDistance : ColumnDistance;
    const auto move = lines ? keisen_grid::MoveLines : keisen_grid::MoveColumns;
    const auto before = lines ? keisen_grid::IsAbove : keisen_grid::IsLeftOf;
    const auto after = lines ? keisen_grid::IsBelow : keisen_grid::IsRightOf;

    CTextPos a = elements[0].Position;
    CTextPos b = elements[1].Position;
    // Has to be read before Normalise puts the corners in order.
    const bool reversed = after(a, b);
    keisen_grid::Normalise(a, b);
    CTextPos upper = a;
    CTextPos lower = b;
    CTextPos base = settings.Base;
    int64_t bestBefore = INT64_MAX;
    int64_t bestAfter = INT64_MAX;
    const auto takeAxis = [lines](CTextPos& to, const CTextPos& from) {
        if (lines) {
            to.Line = from.Line;
            to.LineHalf = from.LineHalf;
        } else {
            to.Item = from.Item;
            to.ColumnHalf = from.ColumnHalf;
        }
    };
    for (size_t i = 2; i < elements.size(); ++i) {
        const CTextPos& p = elements[i].Position;
        if (keisen_grid::IsAbove(p, a) || keisen_grid::IsBelow(p, b) || keisen_grid::IsLeftOf(p, a) ||
            keisen_grid::IsRightOf(p, b)) {
            continue;
        }
        // A point level with the base is not before it, so it competes for the lower bound with
        // distance 0.
        const int64_t d = distance(base, p, true);
        if (before(p, base)) {
            if (d < bestBefore) {
                bestBefore = d;
                takeAxis(upper, p);
            }
        } else if (d < bestAfter) {
            bestAfter = d;
            takeAxis(lower, p);
        }
    }
    const bool sameAxis = lines ? keisen_grid::SameLine(upper, lower) : keisen_grid::SameColumn(upper, lower);
    if (!reversed || sameAxis) takeAxis(base, lower);

    const int64_t span = distance(upper, lower, true);
    int64_t step = 0;
    int64_t count = 0;
    if (settings.Type == 1) {
        count = settings.Equally;
        // The step is rounded down to an even number, and the last part takes the rest: span 20
        // with 2 lines gives 20 / 3 = 6, so lines at 6 and 12 and a last part of 8. Span 7 with 3
        // lines gives step 0 and adds nothing.
        step = 2 * ((span / (count + 1)) / 2);
    } else if (settings.Type == 2) {
        step = 2 * int64_t{settings.Interval};
        // The span less one keeps a line off the lower bound: interval 3 makes step 6, so span 18
        // gets lines at 6 and 12 only, while span 20 also gets one at 18.
        count = span > 0 && step > 0 ? (span - 1) / step : 0;
    }
    if (step == 0 || count == 0) return true;
    CEditPublic* root = EditRoot();
    for (int64_t i = 1; i <= count; ++i) {
        CTextPos p = upper;
        move(p, static_cast<int32_t>(std::min<int64_t>(i * step, INT32_MAX)));
        if (root != nullptr) p.Page = p.ComputePage(root->GetLayoutState());
        // The looks are those stored with the base, not the current line style and colours.
        elements.push_back({p, settings.BaseStyle, settings.BaseColor, settings.BaseBack});
    }
    changed_ = 1;
    return true;
}

void CKeisenMakeOperation::SetDivideBase(DivideSettings& settings, const CTextPos& p) {
    settings.BaseSet = 1;
    settings.Base = p;
    settings.BaseStyle = lineStyle_;
    settings.BaseColor = lineColor_;
    settings.BaseBack = backColor_;
}

// Changing the type resets the count that the new type does not use. Type 0 forgets the base, so
// the next type other than 0 takes current_ as a new one; going from 1 to 2 keeps the old base.
void CKeisenMakeOperation::SetDivideType(DivideSettings& settings, int32_t type) {
    if (type != settings.Type) {
        if (type == 0) settings.BaseSet = 0;
        if (type == 1) settings.Interval = 1;
        if (type == 2) settings.Equally = 1;
    }
    settings.Type = type;
    if (type != 0 && settings.BaseSet == 0) SetDivideBase(settings, current_);
}

bool CKeisenMakeOperation::PrepareKind(int32_t kind) {
    switch (kind) {
        case kBox:
            ClearPartitions();
            ClearDivideSettings();
            modeTwo_ = 0;
            changed_ = 0;
            return true;
        case kTrace: {
            ClearCorners();
            // The free line drawn so far becomes two legs, from the start to p and from p to
            // current_. When these already lie on one straight line, Bend is false and no corner
            // is needed.
            const CTextPos p = AlignToStart(start_, current_);
            return state_ != kStartSet || !Bend(start_, p, current_) || AddCorner(p);
        }
        case kBrace:
            ClearBraceFlags();
            backColor_ = 0;
            return true;
        case kFreeLine: backColor_ = 0; return true;
        case keisen_operation_kind::kChange: ResetChangeSwitches(); return true;
        default: return true;
    }
}

void CKeisenMakeOperation::LeaveKind(int32_t kind) {
    switch (kind) {
        case kBox:
            ClearPartitions();
            ClearDivideSettings();
            changed_ = 0;
            break;
        case kTrace: ClearCorners(); break;
        case kBrace: ClearBraceFlags(); break;
        default: break;
    }
}

// Refused outside draw mode. The switch makes GetCurrentMode report erase during the gesture
// without touching execMode_.
int32_t CKeisenMakeOperation::SetModeTwo() {
    if (!IsDrawMode()) return 0;
    modeTwo_ = 1;
    return 1;
}

void CKeisenMakeOperation::SetFreeBraceOfParen(const CTextPos& p) {
    bracePosition_ = p;
    // Flags 1 and 0 are the pair that EffectiveBraceType reads as a free tip.
    braceFlags_[0] = 1;
    braceFlags_[1] = 0;
}

int32_t CKeisenMakeOperation::RestoreRepeat() {
    repeat_ = savedRepeat_;
    if (repeat_ == 0) return 0;
    start_ = savedStart_;
    current_ = repeatCurrent_;
    modeTwo_ = repeatWords_.ModeTwo;
    if (kind_ == kFreeLine) {
        startFlags_.B = repeatWords_.StartB;
        endFlags_.B = repeatWords_.EndB;
    } else if (kind_ == kBrace) {
        // The flags come before the test below, because EffectiveBraceType reads them.
        endFlags_.B = repeatWords_.EndB;
        braceFlags_[0] = repeatWords_.Brace1;
        braceFlags_[1] = repeatWords_.Brace2;
        if (EffectiveBraceType() == 2) bracePosition_ = repeatBrace_;
    }
    return 1;
}

int32_t CKeisenMakeOperation::PlaceRepeatAt(const CTextPos& p) {
    if (repeat_ == 0) return 0;
    CTextPos s = start_;
    CTextPos e = current_;
    // Set before the switch, since EffectiveBraceType would return the bare brace switch in the
    // idle state. A refused placement goes back to idle with start_ and current_ untouched.
    state_ = keisen_operation_state::kEndSet;
    bool placed = true;
    switch (kind_) {
        case kBox: {
            keisen_grid::Normalise(s, e);
            const bool horizontal = keisen_grid::SameLine(s, e);
            const bool outside = horizontal ? keisen_grid::IsLeftOf(p, s) || keisen_grid::IsRightOf(p, e)
                                            : keisen_grid::IsAbove(p, s) || keisen_grid::IsBelow(p, e);
            if (outside) {
                error_ = keisen_error::kRepeatOutside;
                placed = false;
                break;
            }
            start_ = current_ = p;
            if (horizontal) {
                start_.Item = s.Item;
                start_.ColumnHalf = s.ColumnHalf;
                current_.Item = e.Item;
                current_.ColumnHalf = e.ColumnHalf;
            } else {
                start_.Line = s.Line;
                start_.LineHalf = s.LineHalf;
                current_.Line = e.Line;
                current_.LineHalf = e.LineHalf;
            }
            break;
        }
        case kBrace: {
            int32_t lines = LineDistance(start_, current_, false);
            int32_t columns = ColumnDistance(start_, current_, false);
            // The shorter direction is fixed at 2 and keeps its sign, with 0 counting as negative:
            // 1 line and 10 columns become 2 and 10, 0 lines and 10 columns become -2 and 10.
            if (2 * int64_t{std::abs(lines)} < std::abs(int64_t{columns})) {
                lines = lines < 1 ? -2 : 2;
            } else {
                columns = columns < 1 ? -2 : 2;
            }
            // The tip's offset has to be measured before start_ is overwritten, so that the tip
            // keeps its place relative to the start.
            const int32_t tipLines = LineDistance(start_, bracePosition_, false);
            const int32_t tipColumns = ColumnDistance(start_, bracePosition_, false);
            start_ = current_ = p;
            keisen_grid::MoveLines(current_, lines);
            keisen_grid::MoveColumns(current_, columns);
            if (EffectiveBraceType() == 2) {
                bracePosition_ = p;
                keisen_grid::MoveLines(bracePosition_, tipLines);
                keisen_grid::MoveColumns(bracePosition_, tipColumns);
            }
            break;
        }
        case kFreeLine: {
            // Signed distances keep the direction as well as the length of the line.
            const int32_t lines = LineDistance(start_, current_, false);
            const int32_t columns = ColumnDistance(start_, current_, false);
            start_ = current_ = p;
            keisen_grid::MoveLines(current_, lines);
            keisen_grid::MoveColumns(current_, columns);
            break;
        }
        default: placed = false; break;
    }
    if (!placed) {
        state_ = kIdle;
        return 0;
    }
    if (CEditPublic* root = EditRoot()) {
        // The pages are worked out last because the moves change the lines, and a vertical line
        // combines the page of p with the old line numbers.
        start_.Page = start_.ComputePage(root->GetLayoutState());
        current_.Page = current_.ComputePage(root->GetLayoutState());
        if (kind_ == kBrace && EffectiveBraceType() == 2) bracePosition_.Page = bracePosition_.ComputePage(root->GetLayoutState());
    }
    return 1;
}

}  // namespace vlk
