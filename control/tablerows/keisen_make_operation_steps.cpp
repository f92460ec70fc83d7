// The positions of a make gesture: its start, end and tracked positions, the extra points of a
// box or a brace, and the element list the display and the drawers read.

#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/tablerows/keisen_grid_steps.h"
#include "control/tablerows/keisen_make_operation.h"

namespace vlk {

using keisen_operation_kind::kBox;
using keisen_operation_kind::kBrace;
using keisen_operation_kind::kChange;
using keisen_operation_kind::kFreeLine;
using keisen_operation_kind::kTrace;
using keisen_operation_state::kIdle;
using keisen_operation_state::kStartSet;

namespace {

// PickObject gets this side for every kind but kBrace, in StartStep and EndStep alike.
constexpr int32_t kPickLines = 1;
constexpr int32_t kPickBraces = 2;

}  // namespace

// Opens a gesture from kIdle. Once one is open, the only call still taken is a kTrace click with a
// nonzero argument, which adds a point to the running trace; other calls return 0 and leave the
// gesture as it was.
int32_t CKeisenMakeOperation::StartStep(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t argument,
                                        int32_t& traced) {
    error_ = keisen_error::kNone;
    if (!ValidatePosition(position)) return 0;
    if (state_ == kIdle) {
        startArgument_ = argument;
        // The old value must be saved before the reset; the other way round savedRepeat_ would
        // always be 0.
        savedRepeat_ = repeat_;
        repeat_ = 0;
        ClearRanges();
        ClearFlagTriples();
        ClearBraceFlags();
        modeTwo_ = 0;
        changed_ = 0;
    } else if (kind_ != kTrace || argument == 0) {
        return 0;
    } else {
        startArgument_ = argument;
    }
    int32_t pickSide = kPickLines;
    switch (kind_) {
        case kBox:
            // BuildElements skips a divide whose Type is 0, so only the others need a base.
            // Zeroing a, b and c keeps a box out of the PickObject branch below.
            if (lineDivide_.Type != 0) SetLineDivideBase(position);
            if (columnDivide_.Type != 0) SetColumnDivideBase(position);
            a = b = c = 0;
            break;
        case kTrace:
            if (argument != 0) {
                clickCount_ = 0;
                // A click inside a running trace stops here. lastClick_ must take the old current_
                // before it is overwritten, because EndStep compares against it; the flags and
                // status events of the start are not repeated.
                if (state_ != kIdle) {
                    lastClick_ = current_;
                    const CTextPos aligned = AlignToStart(current_, position);
                    const bool ok = AddTracePoint(aligned, traced);
                    current_ = aligned;
                    return ok ? 1 : 0;
                }
            }
            traced = 1;
            a = b = c = 0;
            break;
        case kBrace:
            pickSide = kPickBraces;
            a = 0;
            break;
        case kFreeLine: a = 0; break;
        case kChange:
            a = 0;
            c = 0;
            break;
        default: break;
    }
    // With c set the gesture starts at an object: start_ takes the first point PickObject gives,
    // while savedStart_ keeps the click itself, which EndStep needs to recognise a second click at
    // the same place. Any result but 1 refuses the start, and the state stays kIdle.
    if (c != 0) {
        CTextPos first;
        CTextPos second;
        if (PickObject(position, pickSide, first, second) != 1) return 0;
        current_ = position;
        start_ = first;
        savedStart_ = position;
        if (kind_ == kBrace) bracePosition_ = second;
    } else {
        start_ = current_ = position;
    }
    startFlags_ = {a, b, c};
    // OnStartSet enters kStartSet and RecomputeTransientFlags tests for that state, so swapping
    // the two calls would leave a trace without its transient flag.
    OnStartSet();
    RecomputeTransientFlags();
    return 1;
}

// A result of 1 does not mean the gesture is over: several branches accept the click, stay in
// kStartSet and wait for another call. The normal end is the tail of the method, which calls
// OnEndSet.
int32_t CKeisenMakeOperation::EndStep(const CTextPos& position, int32_t a, int32_t b, int32_t c, bool twice) {
    error_ = keisen_error::kNone;
    if (!ValidatePosition(position) || state_ != kStartSet) {
        static_cast<void>(Finish(false));
        return 0;
    }
    startArgument_ = 0;
    // A gesture that ends on its own start goes straight back to kIdle without passing through
    // kEndSet. kChange is exempt, and so is a trace that already has corners, which may return to
    // its start as a closed path.
    if (keisen_grid::SameGridPoint(position, start_) && kind_ != kChange && !(kind_ == kTrace && !corners_.empty())) {
        ClearPartitions();
        ClearDivideSettings();
        static_cast<void>(RestoreRepeat());
        EndGesture();
        return 1;
    }
    if (IsChangeMode()) {
        // A click where the first one was picks again: 1 moves start_ to the object found and
        // keeps the gesture open, -1 refuses the call, and another result clears both B flags and
        // goes on to the end. The test needs savedStart_, since start_ holds the object's point
        // and not the click.
        if (c != 0 && keisen_grid::SameGridPoint(position, savedStart_)) {
            if (twice) return Finish(false);
            CTextPos first;
            CTextPos second;
            const int32_t found = PickObject(position, kind_ == kBrace ? kPickBraces : kPickLines, first, second);
            if (found == -1) return 0;
            if (found == 1) {
                current_ = position;
                start_ = first;
                return 1;
            }
            startFlags_.B = 0;
            b = 0;
        }
        // In change mode endFlags_.B always ends up 0; a nonzero b is kept in startFlags_.B
        // instead.
        if (b != 0) {
            startFlags_.B = 1;
            b = 0;
        }
    } else if (IsDrawMode()) {
        if (kind_ == kTrace) {
            ++clickCount_;
            if (twice || modeTwo_ != 0) {
                const CTextPos aligned = AlignToStart(corners_.empty() ? start_ : corners_.back(), position);
                // An end with twice set that comes right after a click, but off lastClick_, only
                // moves current_. Example: StartStep with an argument sets clickCount_ to 0, the
                // first such end raises it to 1 and returns here, the second raises it to 2 and
                // finishes.
                if (clickCount_ <= 1 && modeTwo_ == 0 && !keisen_grid::SameGridPoint(aligned, lastClick_)) {
                    current_ = aligned;
                    return 1;
                }
            }
        } else if (kind_ == kBrace && Control().QueryHost() == 0 && GetCurrentMode() == kModeDraw &&
                   (keisen_grid::SameLine(position, start_) || keisen_grid::SameColumn(position, start_))) {
            // No brace on a straight line.
            Control().Beep();
            return 1;
        }
    }
    // PrepareRepeat reads current_ and endFlags_, so both must be stored before it runs.
    endFlags_ = {a, b, c};
    current_ = position;
    OnEndSet();
    PrepareRepeat();
    ClearTransientFlags();
    return 1;
}

// Moves the loose end of the gesture. In a trace the old current_ becomes a fixed corner when Bend
// reports a turn; with alignToCorner the position is aligned to the last fixed point instead and
// no corner is added. traced is written only when a corner is added.
bool CKeisenMakeOperation::MoveCurrent(const CTextPos& position, bool alignToCorner, int32_t& traced) {
    error_ = keisen_error::kNone;
    if (state_ == kIdle) return false;
    CTextPos target = position;
    if (kind_ == kTrace) {
        if (position == current_) return true;
        const CTextPos& previous = corners_.empty() ? start_ : corners_.back();
        if (alignToCorner) {
            target = AlignToStart(previous, position);
        } else if (Bend(previous, current_, position)) {
            // previous can refer into corners_, so it must not be read after this call, which adds
            // to that container.
            if (!AddCorner(current_)) {
                static_cast<void>(Finish(false));
                return false;
            }
            traced = 1;
        }
    }
    current_ = target;
    changed_ = 0;
    return true;
}

// Goes through MoveCurrent, so in a trace a change of side can add a corner like any other move.
// In kIdle that call refuses and only lineSide_ changes; the result is 1 either way.
int32_t CKeisenMakeOperation::SetLineSide(int32_t side) {
    lineSide_ = side;
    CTextPos moved = current_;
    moved.LineHalf = side;
    int32_t traced = 0;
    static_cast<void>(MoveCurrent(moved, startArgument_ != 0, traced));
    return 1;
}

int32_t CKeisenMakeOperation::SetColumnSide(int32_t side) {
    if (state_ != kIdle) return 0;
    columnSide_ = side;
    return 1;
}

// Works as a toggle. A box position already among the partitions is deleted, a new one appended.
// For a brace, mode 1 turns flags 1,0 into 1,1 and the next call into 0,0; mode 0 then gives 1,0
// and stores the aligned position. Other kinds return 1 with no change.
int32_t CKeisenMakeOperation::AddPoint(const CTextPos& position, int32_t mode) {
    if (state_ == kIdle) return 0;
    if (kind_ == kBox) {
        int32_t index = 0;
        if (FindPartition(position, index)) {
            DeletePartition(index);
        } else if (AppendPartition(position) == 0) {
            return 0;
        }
        changed_ = 1;
    } else if (kind_ == kBrace) {
        const CTextPos aligned = AlignToStart(start_, position);
        if (mode == 0) {
            if (braceFlags_[0] != 1 || braceFlags_[1] != 0) {
                braceFlags_[0] = 1;
                braceFlags_[1] = 0;
                bracePosition_ = aligned;
            } else if (aligned == bracePosition_) {
                ClearBraceFlags();
            } else {
                bracePosition_ = aligned;
            }
        } else if (mode == 1) {
            const int32_t both = braceFlags_[0] == 1 && braceFlags_[1] == 1 ? 0 : 1;
            braceFlags_[0] = braceFlags_[1] = both;
        }
    }
    return 1;
}

int32_t CKeisenMakeOperation::AppendPartition(const CTextPos& position) {
    try {
        partitions_.push_back(Element(position));
    } catch (const std::bad_alloc&) {
        error_ = keisen_error::kOutOfMemory;
        return 0;
    }
    return 1;
}

// index is written only on a match.
bool CKeisenMakeOperation::FindPartition(const CTextPos& position, int32_t& index) const {
    for (size_t i = 0; i < partitions_.size(); ++i) {
        if (partitions_[i].Position == position) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

// The start comes first and the current position second, with the extra elements after them,
// except in a trace. The caller's list is assigned only once everything is built, so a failed
// build hands back no partial list; kIdle gives an empty list and 1.
int CKeisenMakeOperation::BuildElements(std::vector<CKeisenLineElement>& elements) {
    elements_.clear();
    elements.clear();
    if (state_ == kIdle) return 1;
    try {
        elements_.push_back(Element(start_));
        elements_.push_back(Element(kind_ == kBrace ? AlignToStart(start_, current_) : current_));
        bool built = true;
        switch (kind_) {
            case kBox:
                elements_.insert(elements_.end(), partitions_.begin(), partitions_.end());
                if (lineDivide_.Type != 0) built = Divide(lineDivide_, true, elements_);
                if (built && columnDivide_.Type != 0) built = Divide(columnDivide_, false, elements_);
                break;
            // Two corners give start, first corner, second corner, current. Stepping back from the
            // end is valid because two elements are already in the list.
            case kTrace:
                // The corners lie between the start and the current position.
                for (const CTextPos& corner : corners_) elements_.insert(elements_.end() - 1, Element(corner));
                break;
            case kBrace: built = AppendBraceElements(elements_); break;
            default: break;
        }
        if (!built) return 0;
        elements = elements_;
    } catch (const std::bad_alloc&) {
        error_ = keisen_error::kOutOfMemory;
        elements_.clear();
        return 0;
    }
    return 1;
}

int32_t CKeisenMakeOperation::GetDisplayPoints(int32_t& kind, std::vector<CTextPos>& points) {
    kind = kind_;
    points.clear();
    std::vector<CKeisenLineElement> elements;
    if (BuildElements(elements) == 0) return 0;
    try {
        points_.clear();
        for (const CKeisenLineElement& element : elements) points_.push_back(element.Position);
        points = points_;
    } catch (const std::bad_alloc&) {
        error_ = keisen_error::kOutOfMemory;
        return 0;
    }
    return 1;
}

// Unlike BuildElements, this leaves out partitions and corners and does not align the end of a
// brace.
int CKeisenMakeOperation::GetDrawerPoints(std::vector<CTextPos>& points) {
    points_.clear();
    points.clear();
    if (state_ == kIdle) return 1;
    try {
        points_ = {start_, current_};
        points = points_;
    } catch (const std::bad_alloc&) {
        error_ = keisen_error::kOutOfMemory;
        return 0;
    }
    return 1;
}

// A box can be repeated only when its start and end share a line or a column; one that spans both
// leaves repeat_ at 0, as does a trace. From here on savedStart_ holds start_ and no longer the
// clicked position.
void CKeisenMakeOperation::PrepareRepeat() {
    const int32_t mode = GetCurrentMode();
    if ((mode != kModeDraw && mode != kModeErase) || kind_ == kChange) return;
    repeat_ = 0;
    if (kind_ == kBox) {
        repeat_ = keisen_grid::SameLine(start_, current_) || keisen_grid::SameColumn(start_, current_) ? 1 : 0;
    } else if (kind_ == kBrace || kind_ == kFreeLine) {
        repeat_ = 1;
    }
    if (repeat_ == 0) return;
    savedStart_ = start_;
    repeatCurrent_ = current_;
    repeatWords_.ModeTwo = modeTwo_;
    if (kind_ == kBrace) {
        repeatWords_.EndB = endFlags_.B;
        repeatWords_.Brace1 = braceFlags_[0];
        repeatWords_.Brace2 = braceFlags_[1];
        if (EffectiveBraceType() == 2) repeatBrace_ = bracePosition_;
    } else if (kind_ == kFreeLine) {
        repeatWords_.StartB = startFlags_.B;
        repeatWords_.EndB = endFlags_.B;
    }
}

void CKeisenMakeOperation::RecomputeTransientFlags() {
    ClearTransientFlags();
    if (kind_ == kTrace && state_ == kStartSet) transient_[0] = 1;
}

}  // namespace vlk
