/*
 * Wraps late-bound access to dialog controls, so that the other dialog helpers can read and write
 * properties by name without handling call results themselves. Reads go through GetControlProperty
 * and writes through the Put functions; both pass the outcome to RequireMember, which turns a
 * failed access into a macro error. On top of these lie the helpers for captions, units, list
 * cells and numbers held as text. No state is kept here, so the order of calls is up to the
 * caller.
 */
#include "library/format/dialogs/dialog_controls.h"

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

ValueControlKind ValueControlKindOf(kelto::CDispatchPart& control) {
    // The name is searched for as a part of the ProgID, so a prefix or version suffix does not
    // matter: "VL.EditValue.1" counts as an edit value control.
    const std::u16string progId = ControlText(control, u"ProgID");
    if (progId.find(u"EditValue") != std::u16string::npos) return ValueControlKind::kEditValue;
    if (progId.find(u"DropDownCombo") != std::u16string::npos) return ValueControlKind::kCombo;
    return ValueControlKind::kOther;
}

// The pointer returned is never null, so callers may dereference it without a test of their own.
plat::ComPtr<kelto::CDispatchPart> RequiredObject(const CMacroValue& value) {
    plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(value);
    if (!object) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    return object;
}

// The index counts from 0, so the first macro argument is 0.
int32_t LongArgument(const kelto::CMacroArgs& args, uint32_t index) { return args.GetItem(index)->ToLong(); }

double DoubleArgument(const kelto::CMacroArgs& args, uint32_t index) { return args.GetItem(index)->ToDouble(); }

void GetControlProperty(kelto::CDispatchPart& control, const char16_t* name, CMacroValue& value) {
    RequireMember(GetPropertyByName(control, name, value));
}

std::u16string ControlText(kelto::CDispatchPart& control, const char16_t* name) {
    CMacroValue value;
    GetControlProperty(control, name, value);
    return TextOf(value);
}

double ControlNumber(kelto::CDispatchPart& control, const char16_t* name) {
    CMacroValue value;
    GetControlProperty(control, name, value);
    const CMacroValue& read = kelto::Dereferenced(value);
    // A property may hold its number as text; the engine's "Value" then reads it, as it does for
    // typed combo text. Other types are converted directly.
    return IsTextValue(read) ? NumberOfText(TextOf(read)) : read.ToDouble();
}

void PutControlLong(kelto::CDispatchPart& control, const char16_t* name, int32_t value) {
    RequireMember(PutPropertyByName(control, name, CMacroArgSpec().SetLong(value)));
}

void PutControlDouble(kelto::CDispatchPart& control, const char16_t* name, double value) {
    RequireMember(PutPropertyByName(control, name, CMacroArgSpec().SetDouble(value)));
}

void PutControlText(kelto::CDispatchPart& control, const char16_t* name, std::u16string_view text) {
    // A string view need not end in a null character, which the wide-string argument needs. This
    // copy supplies it and lives until the call is over.
    const std::u16string held(text);
    RequireMember(PutPropertyByName(control, name, CMacroArgSpec().SetWide(held.c_str())));
}

void SetCaption(kelto::CDispatchPart& label, std::u16string_view caption) {
    PutControlText(label, u"Caption", caption);
}

int32_t LabelUnit(kelto::CDispatchPart& label) { return UnitFromCaption(ControlText(label, u"Caption")); }

std::u16string CellCaption(kelto::CDispatchPart& control, const CMacroValue& index) {
    CMacroValue cells;
    GetControlProperty(control, u"Cells", cells);
    const plat::ComPtr<kelto::CDispatchPart> list = RequiredObject(cells);
    // The index is passed by reference, so a local copy stands in for the caller's const value,
    // with any reference already followed.
    CMacroValue held;
    held.Copy(kelto::Dereferenced(index));
    CMacroValue item;
    CallDefaultMember(*list, item, CMacroArgSpec().SetValueRef(&held));
    // The temporary object pointer lives to the end of this expression, long enough for the
    // caption to be read.
    return ControlText(*RequiredObject(item), u"Caption");
}

double NumberOfText(std::u16string_view text) {
    CMacroValue argument;
    SetTextValue(argument, text);
    CMacroValue number;
    CallProcedure(u"Value", &number, CMacroArgSpec().SetValueRef(&argument));
    return kelto::Dereferenced(number).ToDouble();
}

void StoreValueTriple(CMacroValue& result, double value, double maximum, double minimum) {
    CMacroValue triple;
    triple.MakeArray();
    // Text keys, not places, identify the three numbers, so macro code that looks them up depends
    // on these exact spellings.
    const std::pair<const char16_t*, double> entries[] = {{u"VAL", value}, {u"MAX", maximum}, {u"MIN", minimum}};
    for (const auto& [key, number] : entries) {
        triple.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(key)}).SetDouble(number);
    }
    result.Clear();
    result.Copy(triple);
}

}  // namespace klib
