// The caret's movement dispatcher: the frame around every move code (refusals, the input
// method, the selection mode, the jump-back record, the range event) and the text-caret bracket
// of the codes that run as a text caret.
#include <iterator>
#include <memory>

#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr int32_t kLastMoveCode = 41;
// While the control holds this status flag only the four arrow moves run.
constexpr int32_t kArrowMovesOnlyFlag = 36;
// xvlRangeStatusChanged: the type of the caret's range and its two statuses.
constexpr int32_t kRangeEventType = 1;
constexpr int32_t kRangeOpened = 1;
constexpr int32_t kRangeClosed = 6;
// Control function modes the dispatcher tests.
constexpr int32_t kControlRangeMode = 4;
constexpr int32_t kControlFrameMode = 6;
// The print screen type of the view settings.
constexpr int32_t kPrintScreenType = 2;
// The status flags a sentence search keeps, and the one it shows while it runs.
constexpr int32_t kSearchFlags[] = {4, 16};
constexpr int32_t kSearchRunningFlag = 20;

// Codes that record the place before they run, so that JumpBack returns there; codes without a
// routine take this path too.
bool IsJumpCode(int32_t code) {
    switch (code) {
        case 4: case 5: case 13: case 14: case 15: case 16: case 17:
        case 19: case 20: case 21: case 22: case 27: case 28: case 38:
            return true;
        default:
            return code < 0 || code > kLastMoveCode;
    }
}

bool IsArrowCode(int32_t code) { return code >= 0 && code <= 3; }

}  // namespace

int32_t CEditCaret::MoveCommand(int32_t code, int32_t selectionMode) {
    if (root_.ViewSite().DefaultScreenType() == kPrintScreenType) return 0;
    if (GetControl().GetFunctionMode() == kControlFrameMode) return root_.ControllerSite().MoveInFrameMode(code);
    return Move(code, selectionMode);
}

template <class Step>
int32_t CEditCaret::RunSelecting(bool allowed, int32_t selectionMode, Step step) {
    root_.FinishTyping();
    state2_ &= ~caret_state2::kExtraStop;
    CEditBracket work(&root_);
    try {
        if (!allowed) {
            SetError(caret_error::kMoveRefused);
            return 0;
        }
        root_.ViewSite().FinishComposition();
        SeekCaretPara();
        bool openBefore = false;
        if (!PrepareMove(selectionMode, openBefore)) {
            SetError(caret_error::kMoveRefused);
            return 0;
        }
        SeekCaretPara();
        const int32_t result = step();
        // The range being built follows the caret.
        if (result != 0) ExtendRangeToCaret();
        NotifyRangeChange(selectionMode, openBefore);
        return result;
    } catch (const plat::CException&) {
        ruleWord_ = 0;
        throw;
    }
}

int32_t CEditCaret::Move(int32_t code, int32_t selectionMode) {
    return RunSelecting(IsMoveAllowed(code), selectionMode,
                        [this, code] { return IsJumpCode(code) ? RunJumpMove(code) : RunMoveInKind(code); });
}

int32_t CEditCaret::PageScrollKey(int32_t direction, int32_t selectionMode) {
    return RunSelecting(true, selectionMode, [this, direction] { return PageScroll(direction); });
}

int32_t CEditCaret::RepeatMove(int32_t code, int32_t count, kelto::CMacroValue& out) {
    int32_t failure = 0;
    int32_t moved = 0;
    for (; moved < count; ++moved) {
        const int32_t result = IsArrowCode(code) ? MoveCommand(code, kSelectPlain) : Move(code, kSelectPlain);
        if (result != 0) continue;
        if (moved == 0) failure = GetError();
        break;
    }
    out.SetLong(failure);
    return moved == count ? 1 : 0;
}

bool CEditCaret::IsMoveAllowed(int32_t code) const {
    return IsArrowCode(code) || !GetControl().TestStatusFlag(kArrowMovesOnlyFlag);
}

bool CEditCaret::PrepareMove(int32_t selectionMode, bool& openBefore) {
    openBefore = ApplySelectionMode(selectionMode);
    // In control function mode 6 only the frame unit's stages 2-6 let a move run; without a
    // frame unit there is no such stage.
    return GetControl().GetFunctionMode() != kControlFrameMode;
}

bool CEditCaret::ApplySelectionMode(int32_t mode) {
    if (mode == kSelectPlain && rangeMode_ != 0) {
        if (currentRange_ == nullptr && BeginRange(kRangeTypeDefault) != 0)
            GetControl().FireRangeStatusChanged(kRangeEventType, kRangeOpened);
    } else if (mode == kSelectPlain) {
        if (currentRange_ != nullptr && GetControl().GetFunctionMode() != kControlRangeMode) {
            DropCurrentRange();
            GetControl().FireRangeStatusChanged(kRangeEventType, kRangeClosed);
        }
    } else if (mode == kSelectExtend && currentRange_ == nullptr) {
        static_cast<void>(BeginRange(CRangeUnit::kTypeCharacters));
    }
    return HasOpenRange();
}

void CEditCaret::NotifyRangeChange(int32_t mode, bool openBefore) {
    if ((mode != kSelectKeep && mode != kSelectExtend) || rangeMode_ != 0) return;
    if (HasOpenRange() == openBefore) return;
    GetControl().FireRangeStatusChanged(kRangeEventType, openBefore ? kRangeClosed : kRangeOpened);
}

std::unique_ptr<CJumpBackRecord> CEditCaret::TakeJumpBack() const {
    auto record = std::make_unique<CJumpBackRecord>();
    record->tile = root_.ViewSite().ActiveTile();
    record->snapshot.kind = kind_ == caret_kind::kRuledLine ? (mode_ == 2 ? 2 : 1) : (kind_ == caret_kind::kNone ? 3 : 0);
    record->snapshot.position = position_;
    return record;
}

int32_t CEditCaret::RunJumpMove(int32_t code) {
    std::unique_ptr<CJumpBackRecord> record = TakeJumpBack();
    const int32_t result = RunMoveInKind(code);
    if (result != 0) SetJumpBackRecord(std::move(record));
    return result;
}

int32_t CEditCaret::RunMoveInKind(int32_t code) {
    switch (code) {
        case 23: case 24:
            return RunAsTextCaret(code);
        case 15: case 16: {
            // The sentence moves keep the caret hidden while they run.
            const bool hides = (state_ & caret_state::kVisibleOff) == 0;
            if (hides) {
                HideCaret();
                state_ |= caret_state::kVisibleOff;
            }
            const int32_t result = RunSentenceSearch(code);
            if (hides) {
                state_ &= ~caret_state::kVisibleOff;
                ShowCaret();
            }
            return result;
        }
        default:
            return RunMoveRoutine(code);
    }
}

int32_t CEditCaret::RunSentenceSearch(int32_t code) {
    // The search shows status flag 20 while it runs and leaves flags 4 and 16 and the caret's
    // stop-at-line-edge bit as they were.
    CVireonControl& control = GetControl();
    const bool saved[] = {control.TestStatusFlag(kSearchFlags[0]), control.TestStatusFlag(kSearchFlags[1]),
                          control.TestStatusFlag(kSearchRunningFlag)};
    const uint32_t stopBit = state_ & caret_state::kStopLineEdge;
    control.SetStatusFlag(kSearchRunningFlag);
    const int32_t result = RunAsTextCaret(code);
    const int32_t flags[] = {kSearchFlags[0], kSearchFlags[1], kSearchRunningFlag};
    for (size_t i = 0; i < std::size(flags); ++i) {
        if (saved[i]) {
            control.SetStatusFlag(flags[i]);
        } else {
            control.ClearStatusFlag(flags[i]);
        }
    }
    state_ = (state_ & ~caret_state::kStopLineEdge) | stopBit;
    return result;
}

int32_t CEditCaret::RunAsTextCaret(int32_t code) {
    const int32_t kind = kind_;
    const CTextPos before = position_;
    kind_ = caret_kind::kText;
    const int32_t result = RunMoveRoutine(code);
    kind_ = kind;
    if (result == 0) {
        position_.Item = before.Item;
        position_.Line = before.Line;
    }
    return result;
}

}  // namespace vlk
