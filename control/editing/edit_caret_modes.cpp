// The caret modes: what entering and leaving each mode makes, deletes and flags, and the key
// table of each mode.

#include <initializer_list>
#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// What a caret mode is: its object (started with a stage), caret kind, key tables, the status
// flags it holds (set on entry, cleared on leaving) and those it clears on entry.
struct CaretModeInfo {
    bool hasObject;
    int32_t objectStage;
    int32_t kind;
    int32_t keyTable;       // KeyAssign 1
    int32_t otherKeyTable;  // any other KeyAssign
    std::initializer_list<int32_t> heldFlags;
    std::initializer_list<int32_t> clearedFlags;
};

constexpr int32_t kNoStage = 0;
constexpr int32_t kBoxRangeType = 5;
constexpr int32_t kRangeSetUp = 1;
constexpr int32_t kRangeFlag = 1;
constexpr int32_t kObjectFlag = 35;
constexpr int32_t kRulerFlag = 64;
constexpr int32_t kOverrideKeyTable = 283;
constexpr int32_t kOverrideOtherKeyTable = 284;

const CaretModeInfo kNoMode{false, kNoStage, caret_kind::kText, 0, 0, {}, {}};

// The modes that put the caret back into its own box before they start.
bool StartsInOwnBox(int32_t mode) {
    return mode == caret_mode::kFrameUnit1 || mode == caret_mode::kFrameUnit2 || mode == caret_mode::kZoomFrame;
}

const CaretModeInfo& InfoOf(int32_t mode) {
    static const CaretModeInfo kModes[] = {
        kNoMode,
        {false, kNoStage, caret_kind::kText, 205, 228, {}, {12, 13, 37, 27, 44, 36, 24, 23, 26, 131, 42}},
        {true, kNoStage, caret_kind::kRuledLine, 206, 239, {}, {kRulerFlag}},
        {true, 1, caret_kind::kNone, 207, 238, {kObjectFlag}, {}},
        kNoMode,
        {true, 2, caret_kind::kNone, 208, 245, {kObjectFlag}, {}},
        {true, kNoStage, caret_kind::kText, 209, 242, {kRangeFlag}, {}},
        {true, kNoStage, caret_kind::kText, 210, 240, {kRangeFlag}, {}},
        kNoMode,
        kNoMode,
        {false, kNoStage, caret_kind::kText, 211, 247, {}, {}},
        {true, kNoStage, caret_kind::kNone, 213, 248, {}, {}},
        {true, kNoStage, caret_kind::kNone, 214, 243, {kRangeFlag, kObjectFlag}, {}},
        {false, kNoStage, caret_kind::kText, 227, 246, {}, {}},
        {false, kNoStage, caret_kind::kText, 236, 244, {}, {}},
        {true, kNoStage, caret_kind::kText, 212, 237, {129}, {}},
    };
    if (mode < 0 || mode >= static_cast<int32_t>(std::size(kModes))) return kNoMode;
    return kModes[mode];
}

}  // namespace

bool CEditCaret::HasRange() const {
    if (currentRange_ != nullptr && currentRange_->GetState() == CRangeUnit::kSetUp) return true;
    return mode_ == caret_mode::kRange && modeObject_ != nullptr && modeObject_->State() == kRangeSetUp;
}

int32_t CEditCaret::KeyTableOfMode(int32_t mode) const {
    const bool first = GetControl().GetKeyAssign() == 1;
    if (root_.ControllerSite().KeyTableOverride() == 1) return first ? kOverrideKeyTable : kOverrideOtherKeyTable;
    const CaretModeInfo& info = InfoOf(mode);
    return first ? info.keyTable : info.otherKeyTable;
}

void CEditCaret::LeaveMode() {
    CVireonControl& control = GetControl();
    const CaretModeInfo& info = InfoOf(mode_);
    if (mode_ == caret_mode::kFrameUnit2) root_.ViewSite().SetPaneCaretExtraFlag(false);
    if (modeObject_ != nullptr) {
        modeObject_->Finish();
        modeObject_.reset();
    }
    for (const int32_t flag : info.heldFlags) control.ClearStatusFlag(flag);
    switch (mode_) {
        case caret_mode::kRuledLine: control.SetStatusFlag(kRulerFlag); break;
        case caret_mode::kRange: control.ClearStatusFlag(kObjectFlag); break;
        case caret_mode::kMode7: mode7Enable_ = 0; break;
        case caret_mode::kRectangleUnit: state_ &= ~caret_state::kRectangleActive; break;
        default: break;
    }
}

bool CEditCaret::EnterModeObject(int32_t mode) {
    const CaretModeInfo& info = InfoOf(mode);
    if (!info.hasObject || (mode == caret_mode::kMode7 && mode7Enable_ == 0)) return true;
    std::unique_ptr<IEditModeObject> object;
    try {
        object = root_.ControllerSite().MakeModeObject(mode);
        if (object != nullptr && !object->Start(info.objectStage)) return false;
    } catch (const plat::CException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    modeObject_ = std::move(object);
    return true;
}

int32_t CEditCaret::SetFunctionMode(int32_t mode) {
    if (mode == mode_) return 1;
    // The key table loads first: a table that cannot load leaves the old mode whole.
    if (root_.SelectKeyTable(mode) == 0) {
        SetError(caret_error::kKeyTableFailed);
        return 0;
    }
    const CALayoutPoint point = LeavePoint(point_);
    // The frame units and the zoom frame start from the caret's own box; a caret that cannot
    // return there keeps its mode and takes its key table back.
    if (StartsInOwnBox(mode) && ReturnToCaretBox() == 0) {
        static_cast<void>(root_.SelectKeyTable(mode_));
        return 0;
    }
    // The zoom frame and the rectangle unit leave the caret elsewhere: it is not placed back.
    const bool restore = mode_ != caret_mode::kZoomFrame && mode_ != caret_mode::kRectangleUnit && mode != caret_mode::kRectangleUnit;
    LeaveMode();
    if (!EnterModeObject(mode)) {
        // The caret stays in its old mode, whose object has gone with the leaving, and takes its
        // key table back.
        static_cast<void>(root_.SelectKeyTable(mode_));
        SetError(caret_error::kModeObjectFailed);
        return 0;
    }
    CVireonControl& control = GetControl();
    const CaretModeInfo& info = InfoOf(mode);
    for (const int32_t flag : info.clearedFlags) control.ClearStatusFlag(flag);
    for (const int32_t flag : info.heldFlags) control.SetStatusFlag(flag);
    int32_t kind = info.kind;
    if (mode == caret_mode::kRange && defaultRangeType_ == kBoxRangeType) {
        kind = caret_kind::kRuledLine;
        control.SetStatusFlag(kObjectFlag);
    }
    if (mode == caret_mode::kRectangleUnit) state_ |= caret_state::kRectangleActive;
    if (StartsInOwnBox(mode) || mode == caret_mode::kRectangleUnit) ComputeCharGrid();
    if (mode == caret_mode::kFrameUnit2 || mode == caret_mode::kZoomFrame || mode == caret_mode::kRectangleUnit) HideCaret();
    if (mode == caret_mode::kFrameUnit2) {
        root_.ViewSite().HidePaneCaret();
        root_.ViewSite().SetPaneCaretExtraFlag(true);
    }
    if (kind == caret_kind::kText) {
        position_.ColumnHalf = 0;
        position_.LineHalf = 0;
    }
    mode_ = mode;
    SetCaretKind(kind, restore, &point);
    return 1;
}

int32_t CEditPublic::SelectKeyTable(int32_t mode) {
    return GetControl().LoadKeyTable(caret_ != nullptr ? caret_->KeyTableOfMode(mode) : 0) ? 1 : 0;
}

}  // namespace vlk
