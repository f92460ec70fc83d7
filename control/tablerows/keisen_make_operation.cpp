// The make operation's state: initialisation, the operation kind and exec mode with their
// status flags and events, the current mode, and the ends of a gesture.

#include "control/tablerows/keisen_make_operation.h"

#include "control/core/shell/vireon_control.h"

namespace vlk {

using keisen_operation_kind::kBox;
using keisen_operation_kind::kBrace;
using keisen_operation_kind::kTrace;
using keisen_operation_state::kIdle;
using keisen_operation_state::kStartSet;

CKeisenMakeOperation::~CKeisenMakeOperation() {
    ClearPartitions();
    ClearCorners();
    // Control() is called only when a control is attached, so an operation that has none can still
    // be destroyed.
    if (control_ != nullptr) Control().ClearStatusFlag(kMakeObjectFlag);
}

void CKeisenMakeOperation::Init(CVireonControl& control) {
    InitBase(control);
    // Kind 1 with its status flags only; its preparation follows below.
    StoreOperation(kBox);
    SetExecMode(kModeDraw);
    lineStyle_ = 1;
    lineColor_ = 0;
    backColor_ = 0;
    ClearPartitions();
    ClearDivideSettings();
    roundCorner_ = 0;
    ClearCorners();
    braceType_ = 0;
    ClearBraceFlags();
    startArrow_ = 0;
    endArrow_ = 0;
    ResetChangeSwitches();
    changeRange_ = 1;
    changed_ = 0;
    modeTwo_ = 0;
    Control().SetStatusFlag(kMakeObjectFlag);
}

// PrepareKind runs while kind_ still holds the old kind, and AlignToStart inside it judges by that
// old kind. Nothing is stored or announced when it fails.
void CKeisenMakeOperation::SetOperation(int32_t kind) {
    if (kind == kind_) return;
    // A trace's first corner needs memory: without it the kind stays.
    if (!PrepareKind(kind)) return;
    StoreOperation(kind);
    ClearTransientFlags();
    // Must follow ClearTransientFlags, which would otherwise wipe the mark again.
    if (kind_ == kTrace && state_ == kStartSet) transient_[0] = 1;
    NotifyKindOrMode();
    repeat_ = 0;
}

// The new mode is compared with the mode in force, not with execMode_. Only draw and erase are
// stored; replace and picked looks live in the flags alone, so execMode_ keeps the last stored
// mode beneath them. Other values, 7 included, change nothing and fire no event.
void CKeisenMakeOperation::SetExecMode(int32_t mode) {
    if (mode == GetCurrentMode()) return;
    switch (mode) {
        case kModeDraw:
        case kModeErase:
            StoreExecMode(mode);
            startFlags_.B = startFlags_.C = 0;
            endFlags_.B = endFlags_.C = 0;
            break;
        case kModeReplace:
            startFlags_.C = 1;
            startFlags_.B = 0;
            // Both b flags have to be 0 here, as GetCurrentMode reports 5 instead of 4 as soon as
            // one of them is set.
            endFlags_.B = 0;
            break;
        case kModePickedLooks:
            startFlags_.C = 1;
            startFlags_.B = 1;
            break;
        default:
            return;
    }
    NotifyKindOrMode();
}

void CKeisenMakeOperation::NotifyKindOrMode() {
    // The bent flag follows the kind only during a gesture; when idle it is left alone, while the
    // two events below fire either way.
    if (state_ != kIdle) {
        if (kind_ == kTrace || kind_ == keisen_operation_kind::kColumnModify) {
            Control().SetStatusFlag(kBentGestureFlag);
        } else {
            Control().ClearStatusFlag(kBentGestureFlag);
        }
    }
    FireStatus(10);
    FireGuidance(state_ == kStartSet ? 3 : 2);
}

// The order of the tests is the precedence. Change mode beats the state, so flag c gives 4 or 5
// even when idle. modeTwo_ counts only during a gesture: with execMode_ 1 and modeTwo_ 1 the
// result is 1 when idle and 2 in a started box.
int32_t CKeisenMakeOperation::GetCurrentMode() const {
    if (IsChangeMode()) return startFlags_.B != 0 || endFlags_.B != 0 ? kModePickedLooks : kModeReplace;
    if (state_ == kIdle) return execMode_;
    if (kind_ == keisen_operation_kind::kChange && startFlags_.B == 1) return kModeCornerSwitch;
    if (modeTwo_ != 0) return kModeErase;
    return execMode_;
}

int32_t CKeisenMakeOperation::Finish(bool all) {
    switch (kind_) {
        case kBox:
            ClearPartitions();
            ClearDivideSettings();
            break;
        case kTrace:
            if (all) {
                ClearCorners();
            } else if (!corners_.empty()) {
                // The gesture goes on after a step back: with two corners, two calls without all
                // remove them and the third ends the gesture.
                return RemoveLastCorner();
            }
            break;
        case kBrace:
        case keisen_operation_kind::kFreeLine:
            if (GetCurrentMode() == kModeReplace || GetCurrentMode() == kModePickedLooks) ClearFlagTriples();
            break;
        default:
            break;
    }
    if (IsChangeMode()) start_ = savedStart_;
    points_.clear();
    EndGesture();
    ClearTransientFlags();
    current_ = start_;
    return 1;
}

// Unlike Finish, this drops partitions, divide settings and corners whatever the kind is, and does
// not itself put current_ back on the start.
void CKeisenMakeOperation::ResetAfterDraw() {
    points_.clear();
    ClearPartitions();
    ClearDivideSettings();
    ClearCorners();
    ClearTransientFlags();
    ClearRanges();
    EndGesture();
    if (GetCurrentMode() == kModeReplace || GetCurrentMode() == kModePickedLooks) ClearFlagTriples();
}

void CKeisenMakeOperation::ClearDivideSettings() {
    lineDivide_ = DivideSettings{};
    columnDivide_ = DivideSettings{};
}

void CKeisenMakeOperation::ResetChangeSwitches() {
    changeStyle_ = 1;
    changeColor_ = 1;
    changeCorner_ = 0;
}

void CKeisenMakeOperation::FireWaitGuidance(bool on) { Control().FireWaitGuidance(on ? 1 : 0); }

bool CKeisenMakeOperation::IsRoundCorner() const {
    // During a gesture the end flag b decides; the roundCorner_ setting counts only when idle.
    return state_ != kIdle ? endFlags_.B != 0 : roundCorner_ != 0;
}

KeisenChangeSettings CKeisenMakeOperation::GetChangeSettings() const {
    KeisenChangeSettings settings;
    settings.Style = lineStyle_;
    settings.Color = lineColor_;
    settings.Back = backColor_;
    settings.RoundCorner = roundCorner_ != 0;
    settings.ChangeCorner = changeCorner_ != 0;
    settings.ChangeStyle = changeStyle_ != 0;
    settings.ChangeColor = changeColor_ != 0;
    settings.WholeLines = changeRange_ == 1;
    return settings;
}

}  // namespace vlk
