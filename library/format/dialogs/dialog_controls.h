#pragma once
// The host's dialog controls as the dialog helpers reach them, late-bound by name: labels
// (`Caption`), numeric edit value controls (`Figure`, `Digit`, `Max`, `Min`, `Value`) and
// drop-down combos (`Text`, `MaxLength`, `SelStart`, `SelLength`, `Cells`). A member the
// control lacks raises the runtime's member-not-found error to the calling macro code.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// What a value control is, by its ProgID: one containing "EditValue" or "DropDownCombo".
enum class ValueControlKind { kEditValue, kCombo, kOther };
ValueControlKind ValueControlKindOf(kelto::CDispatchPart& control);

// The object an argument holds (a reference followed); the type-mismatch error for any other.
plat::ComPtr<kelto::CDispatchPart> RequiredObject(const kelto::CMacroValue& value);

// Argument `index` of a procedure's frame as a long and as a double.
int32_t LongArgument(const kelto::CMacroArgs& args, uint32_t index);
double DoubleArgument(const kelto::CMacroArgs& args, uint32_t index);

// A property read into `value` (cleared first), or written from a number or a text.
void GetControlProperty(kelto::CDispatchPart& control, const char16_t* name, kelto::CMacroValue& value);
std::u16string ControlText(kelto::CDispatchPart& control, const char16_t* name);
double ControlNumber(kelto::CDispatchPart& control, const char16_t* name);
void PutControlLong(kelto::CDispatchPart& control, const char16_t* name, int32_t value);
void PutControlDouble(kelto::CDispatchPart& control, const char16_t* name, double value);
void PutControlText(kelto::CDispatchPart& control, const char16_t* name, std::u16string_view text);

void SetCaption(kelto::CDispatchPart& label, std::u16string_view caption);
// The unit the label's `Caption` names (dialog_units.h), -1 for none.
int32_t LabelUnit(kelto::CDispatchPart& label);
// The `Caption` of item `index` (a number or a caption) of the control's `Cells`.
std::u16string CellCaption(kelto::CDispatchPart& control, const kelto::CMacroValue& index);

// The number the engine procedure "Value" reads from a text.
double NumberOfText(std::u16string_view text);

// `result` becomes a value triple: keys "VAL", "MAX" and "MIN".
void StoreValueTriple(kelto::CMacroValue& result, double value, double maximum, double minimum);

}  // namespace klib
