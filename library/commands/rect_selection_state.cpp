/*
 * Lets macro procedures read and write the rectangle-width fields of the shared selection state.
 * Setters convert their argument to the field's type before storing it, and getters convert it
 * back for the macro. The width commands use the same fields directly, so a value set here during
 * a running width command is what that command sees next.
 */
#include "library/commands/rect_selection_state.h"

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/commands/range_selection_state.h"
#include "library/file/macro_value_reading.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// The argument at k as given, or null when it was left out.
const CMacroValue* GivenArgument(const kelto::CMacroArgs& args, uint32_t k) {
    // An argument counts as left out both when the list is too short and when its place holds the
    // empty value.
    if (k >= args.GetCount()) return nullptr;
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(k));
    return kelto::IsEmptyValue(value) ? nullptr : &value;
}

}  // namespace

void GetRectObjectProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The added reference belongs to the result, which therefore stays valid when the state lets
    // go of its own.
    result.SetObject(SelectionState().rectObject.Get(), kelto::macro_ref::kAddRef);
}
void SetRectObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SelectionState().rectObject = ObjectOf(*args.GetItem(0));
}

void GetRectCommandProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(SelectionState().rectCommand);
}
void SetRectCommandProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SelectionState().rectCommand = LongArgumentAt(args, 0);
}
void SetRectWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SelectionState().rectWidth = LongArgumentAt(args, 0);
}
void SetShortcutSelectedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    SelectionState().shortcutSelected = kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0;
}
void GetRectUIProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(SelectionState().rectUI != 0 ? 1 : 0);
}
void SetRectUIProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Reduces every true value to 1, because ChangeRectSub compares this word with exactly 1.
    SelectionState().rectUI = kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0;
}

void GetRectInfoProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const RangeSelectionState& state = SelectionState();
    // The result is not touched here, so it stays as the caller passed it.
    if (state.rectInfoKind == 0) return;
    result.MakeArray();
    result.GetArray()->Slot(MacroArray::Key{1}).SetLong(state.rectInfoKind);
    result.GetArray()->Slot(MacroArray::Key{2}).SetDouble(state.rectInfoWidth);
}

void SetRectInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RangeSelectionState& state = SelectionState();
    // Clearing first makes each early return below mean "no width given".
    state.rectInfoKind = 0;
    state.rectInfoWidth = 0.0;
    const CMacroValue* info = GivenArgument(args, 0);
    // A second given argument rejects the call even if the first is an array. With {1: 101, 2:
    // 12.5} the kind becomes 101 and the width 12.5; a missing element leaves its 0.
    if (!info || GivenArgument(args, 1) || info->GetType() != kelto::macro_type::kArray) return;
    if (const CMacroValue* kind = ArrayElement(*info, 1)) state.rectInfoKind = kelto::Dereferenced(*kind).ToLong();
    if (const CMacroValue* width = ArrayElement(*info, 2)) state.rectInfoWidth = kelto::Dereferenced(*width).ToDouble();
}

void SetStdRectSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The value passes through a long and so has no fraction, whereas ChangeRectSub stores the
    // manager's width directly as a double.
    SelectionState().stdRectSize = LongArgumentAt(args, 0);
}
void GetStdRectSizeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetDouble(SelectionState().stdRectSize);
}

}  // namespace klib
