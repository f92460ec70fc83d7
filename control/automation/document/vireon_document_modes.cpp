// The IDocument members that switch the control's editing modes (range, point, proofreading),
// choose and restrict the range unit, and cancel the current mode.

#include <array>
#include <optional>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

namespace editing_mode {
inline constexpr int32_t kNeutral = 0;
inline constexpr int32_t kNormal = 1;
inline constexpr int32_t kFrameCreation = 3;
inline constexpr int32_t kRange = 4;
inline constexpr int32_t kPoint = 5;
inline constexpr int32_t kFrameSelect = 6;
inline constexpr int32_t kProofreading = 9;
inline constexpr int32_t kZoom = 11;
inline constexpr int32_t kRectangle = 13;
inline constexpr int32_t kChart = 16;
}  // namespace editing_mode

// The automation unit codes and the caret's range types they name, in type order.
struct UnitCode {
    int32_t code;
    int32_t type;
};
// Both lookups scan this table, so each code and each type may appear only once. The types also
// serve as bit positions in the 16-bit mask built by EnableMaskOf, so a type above 15 would be
// lost there.
constexpr std::array<UnitCode, 8> kUnitCodes{{{1, 0}, {6, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {20, 6}, {30, 7}}};

// A code without an entry, such as 7, gives nothing rather than type 0, because type 0 is itself a
// valid answer for code 1.
std::optional<int32_t> RangeTypeOfUnit(int32_t code) {
    for (const UnitCode& unit : kUnitCodes) {
        if (unit.code == code) return unit.type;
    }
    return std::nullopt;
}

// The reverse lookup: type 6 gives code 20, and a type outside 0 to 7 gives nothing.
std::optional<int32_t> UnitOfRangeType(int32_t type) {
    for (const UnitCode& unit : kUnitCodes) {
        if (unit.type == type) return unit.code;
    }
    return std::nullopt;
}

// The function mode that leaving a mode goes to.
int32_t RestingMode(const CVireonControl& control) {
    // Used when range mode is switched off by a put. PutPelmoMode and CallCancelMode go to the
    // normal mode whatever the neutral setting says.
    return control.GetNeutralMode() == 1 ? editing_mode::kNeutral : editing_mode::kNormal;
}

// A put's value as the 16-bit number the member reads.
int16_t PutValue16(const kelto::CMacroArgs& args) {
    // The cast keeps the low 16 bits, so a put of 65537 (0x10001) reads as 1 and switches a mode
    // on.
    return static_cast<int16_t>(args.GetPutValue()->ToLong());
}

// Does nothing without an edit root, so callers need not test for one first.
void RefreshCaretOf(CVireonControl& control) {
    if (CEditPublic* root = GetEditRoot(control)) static_cast<void>(root->GetCaret().RefreshCaret());
}

// Enters range mode (value 1) or leaves it.
void SwitchRangeMode(CVireonControl& control, int16_t value) {
    CEditPublic* root = GetEditRoot(control);
    if (value == 1) {
        // The mode is entered even without an edit root; only the start of the range is then
        // skipped.
        static_cast<void>(control.SetFunctionMode(editing_mode::kRange));
        if (root != nullptr) {
            CEditCaret& caret = root->GetCaret();
            constexpr int32_t kPageRangeType = 5;
            // Page type 5 survives the start of a new range, while a caret left on another type,
            // say 3, starts again with type 0.
            static_cast<void>(caret.BeginRange(caret.GetRangeType() == kPageRangeType ? kPageRangeType : 0));
        }
    } else {
        // Every value other than 1 comes here, 2 and -1 included, whether or not range mode was
        // on. The drag is cancelled while the old mode still holds, and the range is ended only
        // once the resting mode has been requested.
        if (root != nullptr) root->GetMouse().CancelDrag(1);
        static_cast<void>(control.SetFunctionMode(RestingMode(control)));
        if (root != nullptr) static_cast<void>(root->GetCaret().EndRange());
    }
    RefreshCaretOf(control);
}

// The unit codes of an EnableUnitRange value: an array's elements, or one number.
uint16_t EnableMaskOf(const kelto::CMacroValue& value) {
    // Each known code sets the bit of its range type: the codes 1, 2 and 30 have types 0, 2 and 7,
    // which gives 0x01 | 0x04 | 0x80 = 0x85. Unknown codes add nothing, and a repeated code
    // changes nothing.
    uint16_t mask = 0;
    const auto add = [&mask](const kelto::CMacroValue& element) {
        const uint32_t type = element.GetType();
        // Empty elements and nested arrays are passed over before the conversion to a number, so
        // only the top level of an array counts.
        if (type == kelto::macro_type::kEmpty || type == kelto::macro_type::kArray) return;
        if (const std::optional<int32_t> rangeType = RangeTypeOfUnit(element.ToLong())) {
            mask = static_cast<uint16_t>(mask | (1u << *rangeType));
        }
    };
    if (value.GetType() == kelto::macro_type::kArray) {
        // A value typed as an array but holding none gives an empty mask.
        if (value.GetArray() == nullptr) return 0;
        value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) { add(element); });
        return mask;
    }
    add(value);
    return mask;
}

}  // namespace

void CVireonDocument::GetRangeState(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    // The answer is 0 outside range mode, 1 in range mode with nothing selected yet, and 2 once
    // the caret has a range.
    if (control_.GetFunctionMode() != editing_mode::kRange || root == nullptr) {
        result.SetLong(0);
        return;
    }
    result.SetLong(root->GetCaret().HasRange() ? 2 : 1);
}

void CVireonDocument::GetStartRange(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    if (control_.GetFunctionMode() != editing_mode::kRange || root == nullptr) {
        result.SetBool(0);
        return;
    }
    // Reading this property acts: it begins a range of the default type. Only a return of exactly
    // 1 from the caret is reported as true.
    result.SetBool(root->GetCaret().BeginRange(CEditCaret::kRangeTypeDefault) == 1 ? 1 : 0);
}

void CVireonDocument::GetRangeMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(control_.GetFunctionMode() == editing_mode::kRange ? 1 : 0);
}

void CVireonDocument::PutRangeMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SwitchRangeMode(control_, PutValue16(args));
}

void CVireonDocument::PutXvlRangeMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SwitchRangeMode(control_, PutValue16(args));
}

void CVireonDocument::GetPointMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(control_.GetFunctionMode() == editing_mode::kPoint ? 1 : 0);
}

void CVireonDocument::PutPointMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    static_cast<void>(PointMode(PutValue16(args)));
    RefreshCaretOf(control_);
}

void CVireonDocument::GetFrameSelectMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    // The answer comes from the frame unit's sub mode, not from the function mode, so a unit in
    // another sub mode also reads as 0.
    const CFrameUnit* unit = root != nullptr ? CurrentModeObject<CFrameUnit>(*root) : nullptr;
    result.SetLong(unit != nullptr && unit->GetSubMode() == CFrameUnit::kPointSelection ? 1 : 0);
}

void CVireonDocument::GetPelmoMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(control_.GetFunctionMode() == editing_mode::kProofreading ? 1 : 0);
}

void CVireonDocument::PutPelmoMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool on = args.GetPutValue()->ToBool();
    // Switching off requests the normal mode even when the control was not proofreading.
    static_cast<void>(control_.SetFunctionMode(on ? editing_mode::kProofreading : editing_mode::kNormal));
    RefreshCaretOf(control_);
}

void CVireonDocument::GetUnitRange(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    // Without an edit root, or for a type missing from the table, the result is left as the caller
    // passed it.
    if (const std::optional<int32_t> unit = UnitOfRangeType(root->GetCaret().GetRangeType())) result.SetShort(*unit);
}

void CVireonDocument::PutUnitRange(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    // An unknown unit code leaves the caret's range type as it was.
    if (const std::optional<int32_t> type = RangeTypeOfUnit(PutValue16(args))) {
        static_cast<void>(root->GetCaret().SetRangeType(*type));
    }
}

void CVireonDocument::PutEnableUnitRange(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    // The value put is the last argument, hence the index count - 1. With no arguments the caret
    // still receives a mask, and it is 0.
    uint16_t mask = 0;
    if (args.GetCount() > 0) {
        kelto::CMacroValue value;
        args.GetItemResolved(&value, args.GetCount() - 1u, kelto::macro_tag::kResolveAll);
        mask = EnableMaskOf(value);
    }
    root->GetCaret().SetEnabledUnits(mask);
}

void CVireonDocument::CallCancelMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    // Each mode first does its own tidying. Those that break then share the ending below, which
    // goes to the normal mode, clears the caret's range mode and answers true; those that return
    // skip all of that and leave the result untouched.
    switch (control_.GetFunctionMode()) {
        case editing_mode::kFrameCreation:
            if (root != nullptr) {
                if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(*root)) static_cast<void>(unit->FinishOperation());
            }
            break;
        case editing_mode::kRange:
            // The event is fired here, ahead of the cancelling, and the caret is then called with
            // kCancelNoEvent.
            control_.FireRangeStatusChanged(2, 0);
            if (root != nullptr) {
                static_cast<void>(root->GetCaret().CancelRange(CEditCaret::kCancelListed, CEditCaret::kCancelNoEvent));
            }
            break;
        case editing_mode::kPoint:
            control_.FireEventValues(event_id::kPointStatusChanged, {0});
            break;
        case editing_mode::kFrameSelect:
            if (root != nullptr) {
                if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(*root)) {
                    // With an edit root, frame selection ends inside the unit and the member
                    // returns without setting a function mode itself; without a root it takes the
                    // shared ending.
                    static_cast<void>(unit->Leave());
                    static_cast<void>(unit->SetSubMode(CFrameUnit::kNoSubMode));
                }
                return;
            }
            break;
        case editing_mode::kZoom:
        case editing_mode::kChart:
            return;
        case editing_mode::kRectangle:
            control_.FireEventValues(event_id::kRectStatusChanged, {0});
            break;
        default:
            break;
    }
    static_cast<void>(control_.SetFunctionMode(editing_mode::kNormal));
    if (root != nullptr) {
        CEditCaret& caret = root->GetCaret();
        if (caret.GetRangeMode() != 0) caret.SetRangeMode(0);
        static_cast<void>(caret.RefreshCaret());
    }
    result.SetBool(1);
}

}  // namespace vlk
