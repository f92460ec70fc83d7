// ICursor: the result codes of the caret's error word, the coordinate conversion and the
// properties kept in the caret's flag word and state words.

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The low 16 bits of the two message results hold 10 and 502 (0x01F6), under the same upper half
// 0x0101.
constexpr int32_t kResultMessage10 = 0x0101000A;
constexpr int32_t kResultMessage502 = 0x010101F6;
constexpr int32_t kResult500 = 500;
constexpr int32_t kResult501 = 501;
constexpr int32_t kResult502 = 502;

// Control function mode 16 and caret edit mode 5 keep the caret's visibility to themselves.
constexpr int32_t kOwnVisibilityFunctionMode = 16;

// The disable-stage bits in the order the property lists them (1, 2, 3).
constexpr uint16_t kStageBits[] = {0x1000, 0x4000, 0x2000};

}  // namespace

// Errors 1 and 103, 3 and 101, and 4 and 102 share results pairwise. Anything from 104 up gives
// the message form of 502. The rest, including 0, 2 and negatives, give plain 502, so there is no
// success result here.
int32_t CEditCaret::ErrorToResult(int32_t error) {
    switch (error) {
        case 1: return kResultMessage10;
        case 3: return kResult500;
        case 4: return kResult501;
        case 101: return kResult500;
        case 102: return kResult501;
        case 103: return kResultMessage10;
        default: return error >= 104 ? kResultMessage502 : kResult502;
    }
}

// Converts to hundredths, rounding halves away from zero: 2.126 becomes 213. On failure it returns
// false and leaves out untouched.
bool CEditCaret::CoordinateToLayout(double value, int32_t& out) {
    // NaN would pass both range comparisons below, as they are false for it, and reach the integer
    // cast.
    if (!std::isfinite(value)) return false;
    const double scaled = std::round(value * 100.0);
    // The check runs on the rounded double, because casting a value outside int32_t is undefined.
    // 21474836.47 still fits, while 21474836.48 does not.
    if (scaled < std::numeric_limits<int32_t>::min() || scaled > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(scaled);
    return true;
}

// ---- flag-word switches ----

void CEditCaret::GetFreeModeProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong((state_ & caret_state::kFreeMode) != 0 ? 1 : 0);
}

void CEditCaret::PutFreeModeProp(CMacroArgs& args, CMacroValue&) {
    const bool on = args.GetPutValue()->ToLong() != 0;
    // The move is made only on the change from off to on. SeekCaretPara comes last because it must
    // succeed before the cursor is read for the row's last column.
    if (on && (state_ & caret_state::kFreeMode) == 0 && mode_ != caret_mode::kMode7 && kind_ == caret_kind::kText &&
        SeekCaretPara()) {
        // A free caret starts on its row, no further than the row's last column.
        CParaCursor& cursor = GetCursor();
        const int32_t last = cursor.GetLastLineIndex();
        // With Item 12 and a last column of 8, the caret goes to 8. The move's outcome is ignored.
        static_cast<void>(MoveTo(std::min(position_.Item, last), position_.Line, -1, -1, 0, 0));
    }
    // The bit follows the request even when the conditions above ruled out the move.
    SetStateBit(caret_state::kFreeMode, on);
}

void CEditCaret::GetShapeProp(CMacroArgs&, CMacroValue& result) { result.SetLong(shape_); }

void CEditCaret::PutShapeProp(CMacroArgs& args, CMacroValue&) {
    static_cast<void>(ApplyShape(args.GetPutValue()->ToLong()));
}

void CEditCaret::GetVisibleProp(CMacroArgs&, CMacroValue& result) {
    // The stored bit means hidden, so a clear bit reads as visible.
    result.SetBool((state_ & caret_state::kVisibleOff) == 0 ? 1 : 0);
}

void CEditCaret::PutVisibleProp(CMacroArgs& args, CMacroValue&) {
    const bool visible = args.GetPutValue()->ToBool();
    // In these modes the caret is still shown or hidden below, but kVisibleOff keeps its value, so
    // the property continues to read as it did before.
    const bool ownVisibility =
        GetControl().GetFunctionMode() == kOwnVisibilityFunctionMode || mode_ == caret_mode::kFrameUnit2;
    if (visible) {
        // The bit is cleared before ShowCaret, so that call already sees the caret as allowed to
        // be visible.
        if (!ownVisibility) state_ &= ~caret_state::kVisibleOff;
        ShowCaret();
        return;
    }
    HideCaret();
    if (!ownVisibility) state_ |= caret_state::kVisibleOff;
    root_.ViewSite().FinishComposition();
}

void CEditCaret::GetStopLineEdgeProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong((state_ & caret_state::kStopLineEdge) != 0 ? 1 : 0);
}

void CEditCaret::PutStopLineEdgeProp(CMacroArgs& args, CMacroValue&) {
    SetStateBit(caret_state::kStopLineEdge, args.GetPutValue()->ToLong() != 0);
}

void CEditCaret::GetDisableJumpBackProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong((state_ & kJumpBackDisabled) != 0 ? 1 : 0);
}

void CEditCaret::PutDisableJumpBackProp(CMacroArgs& args, CMacroValue&) {
    // Only the lowest bit counts: 3 switches it on, but 2 switches it off, unlike the properties
    // that accept any nonzero value.
    SetStateBit(kJumpBackDisabled, (args.GetPutValue()->ToLong() & 1) != 0);
}

void CEditCaret::GetCallByMacroProp(CMacroArgs&, CMacroValue& result) {
    result.SetBool((state_ & kCallByMacro) != 0 ? 1 : 0);
}

void CEditCaret::PutCallByMacroProp(CMacroArgs& args, CMacroValue&) {
    SetStateBit(kCallByMacro, (args.GetPutValue()->ToLong() & 1) != 0);
}

void CEditCaret::GetEdgeCaretProp(CMacroArgs&, CMacroValue& result) { result.SetBool(0); }

void CEditCaret::GetV6ModeProp(CMacroArgs&, CMacroValue& result) { result.SetLong(v6Mode_); }

void CEditCaret::PutV6ModeProp(CMacroArgs& args, CMacroValue&) { v6Mode_ = args.GetPutValue()->ToLong(); }

// ---- ruled-line units and positions ----

void CEditCaret::SetKeisenUnit(uint32_t field, int32_t unit) {
    const uint32_t shift = field == caret_state::kKeisenLineUnit ? 6 : 4;
    const uint32_t code = unit == 1 ? 2 : 1;
    state_ = (state_ & ~field) | (code << shift);
}

int32_t CEditCaret::GetKeisenUnit(uint32_t field) const {
    const uint32_t shift = field == caret_state::kKeisenLineUnit ? 6 : 4;
    // Everything but code 2 reads as unit 2, including a field still at zero.
    return ((state_ & field) >> shift) == 2 ? 1 : 2;
}

void CEditCaret::GetKeisenLineUnitProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(GetKeisenUnit(caret_state::kKeisenLineUnit));
}

void CEditCaret::PutKeisenLineUnitProp(CMacroArgs& args, CMacroValue& result) {
    SetKeisenUnit(caret_state::kKeisenLineUnit, args.GetPutValue()->ToLong());
    result.SetBool(1);
}

void CEditCaret::GetKeisenColumnUnitProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(GetKeisenUnit(caret_state::kKeisenColumnUnit));
}

void CEditCaret::PutKeisenColumnUnitProp(CMacroArgs& args, CMacroValue& result) {
    SetKeisenUnit(caret_state::kKeisenColumnUnit, args.GetPutValue()->ToLong());
    result.SetBool(1);
}

void CEditCaret::GetKeisenLinePositionProp(CMacroArgs&, CMacroValue& result) {
    // Outside ruled-line mode the answer is 1, whatever half position is stored.
    result.SetLong(mode_ == caret_mode::kRuledLine && position_.LineHalf != 0 ? 2 : 1);
}

void CEditCaret::GetKeisenColumnPositionProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(mode_ == caret_mode::kRuledLine && position_.ColumnHalf != 0 ? 2 : 1);
}

// ---- ranges ----

void CEditCaret::ApplyRangeMode(bool on, int32_t level) {
    rangeModeLevel_ = level;
    if (!on) {
        rangeMode_ = 0;
        return;
    }
    rangeMode_ = 1;
    // A range already present is kept rather than restarted. If BeginRange fails, the mode stays
    // on all the same.
    if (!HasRange()) static_cast<void>(BeginRange(kRangeTypeDefault));
}

void CEditCaret::GetOnSelectRangeProp(CMacroArgs&, CMacroValue& result) { result.SetLong(rangeMode_ != 0 ? 1 : 0); }

void CEditCaret::PutOnSelectRangeProp(CMacroArgs& args, CMacroValue&) {
    ApplyRangeMode(args.GetPutValue()->ToLong() != 0, 8);
}

// Differs from the other setter only in the level, 6 instead of 8; both change the same
// rangeMode_.
void CEditCaret::PutOnSelectRangeV6Prop(CMacroArgs& args, CMacroValue&) {
    ApplyRangeMode(args.GetPutValue()->ToLong() != 0, 6);
}

void CEditCaret::GetAsSelectRangeProp(CMacroArgs&, CMacroValue& result) {
    result.SetBool(HasRange() && HasOpenRange() ? 1 : 0);
}

void CEditCaret::CallCancelSelectRange(CMacroArgs&, CMacroValue& result) {
    // A current range in any other state is left alone, and the result is 0 either way.
    if (currentRange_ != nullptr && currentRange_->GetState() == CRangeUnit::kSetUp) {
        const int32_t functionMode = GetControl().GetFunctionMode();
        // In function modes 2 and 3 the range is dropped but the range mode survives.
        if (functionMode != 2 && functionMode != 3) rangeMode_ = 0;
        DropCurrentRange();
        ResetRangeCommandStates();
    }
    result.SetLong(0);
}

void CEditCaret::GetDisableStageProp(CMacroArgs&, CMacroValue& result) {
    result.MakeArray();
    kelto::MacroArray& list = *result.GetArray();
    int32_t next = 0;
    for (int32_t stage = 1; stage <= 3; ++stage) {
        if ((disableStage_ & kStageBits[stage - 1]) == 0) continue;
        // Slots are filled without gaps: with stages 1 and 3 disabled, slot 0 holds 1 and slot 1
        // holds 3. With none disabled the array stays empty.
        list.Slot(next++).SetLong(stage);
    }
}

void CEditCaret::PutDisableStageProp(CMacroArgs& args, CMacroValue&) {
    // Clearing comes first, so the new list replaces the old one, and a value that is not an array
    // enables all three stages. Other bits of disableStage_ are preserved.
    for (const uint16_t bit : kStageBits) disableStage_ &= static_cast<uint16_t>(~bit);
    CMacroValue value;
    value.CopyShallowResolved(*args.GetPutValue(), kelto::macro_tag::kResolveAll);
    if (value.GetType() != kelto::macro_type::kArray || value.GetArray() == nullptr) return;
    value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
        const uint32_t type = element.GetType();
        // Elements of other types are skipped, not converted, so a string "2" disables nothing.
        if (type != kelto::macro_type::kShort && type != kelto::macro_type::kLong &&
            type != kelto::macro_type::kByte && type != kelto::macro_type::kDouble) {
            return;
        }
        const double stage = element.ToDouble();
        // Comparing as double before the cast rejects fractions such as 2.5 and keeps the index
        // within 0 to 2. Duplicates are harmless, since the bits are ORed: 1, 3, 3 gives 0x3000.
        if (stage == 1 || stage == 2 || stage == 3) disableStage_ |= kStageBits[static_cast<int32_t>(stage) - 1];
    });
}

}  // namespace vlk
