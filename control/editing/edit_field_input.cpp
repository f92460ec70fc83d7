/*
 * Decides which typed field a caret position belongs to, which characters such a field takes, and
 * where its result text ends. The lookups run from line item and element to a text position and
 * from there to the text's field access; a missing accessor or field access counts as no field.
 * Entering field input switches the control's function mode and then works through the mode object
 * the caret carries, so later calls that ask for the result's end depend on that mode and object
 * still being there. Deletion makes an object of its own instead.
 */
#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/field_edit_object.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr int32_t kNumericField = 50;
constexpr int32_t kDocInfoField = 54;
// Lies outside 49 to 54, so range tests and the kind switch treat it as no field without a
// separate check.
constexpr int32_t kNoField = 0xFFFF;
// A field's result text is its key-0 parameter: a 7-unit item before it, a 5-unit end mark after.
constexpr int32_t kResultKey = 0;
constexpr int32_t kEndMarkUnits = 5;
// The 7 units before the text plus the 5 after it: a parameter of exactly this length holds an
// empty result.
constexpr int32_t kParamFrameUnits = 12;

}  // namespace

// With strict 1 only kinds 50 to 52 count; otherwise 49, 53 and 54 do too.
int32_t CEditParaCursor::ClassifyFieldKind(int32_t kind, int32_t strict) {
    switch (kind) {
        case 50:
        case 51:
        case 52: return 1;
        case 49:
        case 53:
        case 54: return strict == 1 ? 0 : 1;
        default: return 0;
    }
}

// Judges one unit without its neighbours, so the order of signs and digits is not checked.
bool CEditParaCursor::AcceptsFieldChar(int32_t kind, char16_t unit, int32_t strict) {
    if (kind == kDocInfoField) return true;
    if ((unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'.') return true;
    switch (unit) {
        case u'+': return kind == kNumericField;
        case u' ':
        case u'/':
        case u':': return kind != kNumericField;
        case u',': return !(kind == kNumericField && strict == 1);
        default: return false;
    }
}

// Applies the non-strict rule, so for kind 50 "1,234" passes and "12:30" fails; an empty string
// passes.
bool CEditParaCursor::FilterFieldString(int32_t kind, std::span<const char16_t> units) {
    if (kind == kDocInfoField) return true;
    return std::all_of(units.begin(), units.end(), [kind](char16_t unit) { return AcceptsFieldChar(kind, unit, 0); });
}

int32_t CEditParaCursor::FieldKindAt(int32_t position) {
    CTextAccessor* accessor = GetTextAccessor();
    CTextFieldAccess* fields = accessor != nullptr && position >= 0 ? accessor->GetFieldAccess() : nullptr;
    return fields != nullptr ? fields->GetFieldKind(position) : kNoField;
}

// Looks behind the caret: directly after a field's last element the caret still counts as in that
// field. At element 0 only the search for a field ending there applies.
int32_t CEditParaCursor::FieldKindBefore(int32_t item, int32_t element) {
    if (LineHasItems(item) == 0) return kNoField;
    if (element >= 1) {
        const int32_t kind = FieldKindAt(GetPosInLine(item, element - 1, false));
        if (kind != kNoField) return kind;
    }
    return FieldKindEndingAt(GetPosInLine(item, element, false));
}

int32_t CEditParaCursor::FieldKindEndingAt(int32_t position) {
    // A field whose code the layout shows as no element of its own stands right before the
    // position when its header and parameters end there; it starts within the current line.
    // The field is found by stepping back over its own code, so a keystroke costs the same
    // however far the line's start lies behind.
    CTextAccessor* accessor = GetTextAccessor();
    CTextFieldAccess* fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    const int32_t start = GetParaStart();
    if (fields == nullptr || start < 0 || position <= start) return kNoField;
    const int32_t field = fields->FindFieldEndingAt(position, start);
    return field < 0 ? kNoField : fields->GetFieldKind(field);
}

bool CEditParaCursor::IsInInputField(int32_t item, int32_t element) {
    const int32_t kind = FieldKindBefore(item, element);
    return kind >= 49 && kind <= 54;
}

bool CEditParaCursor::IsNotValueField(int32_t item, int32_t element) {
    return ClassifyFieldKind(FieldKindBefore(item, element), 1) != 1;
}

int CEditParaCursor::EnterFieldInput(CEditCaret& caret) {
    CVireonControl& control = state_.GetControl();
    // The mode is switched before the mode object is fetched, and read back below because the
    // call's result is dropped. Any failure ends in normal mode, whatever mode was on before.
    static_cast<void>(control.SetFunctionMode(kFieldInputMode));
    auto* object = dynamic_cast<IFieldEditObject*>(caret.GetModeObject());
    if (control.GetFunctionMode() == kFieldInputMode && object != nullptr && object->BeginAtCaret(caret)) return 1;
    static_cast<void>(control.SetFunctionMode(kNormalMode));
    return 0;
}

// Returns the position just after the last result unit, or -1 with fieldEnd untouched. A parameter
// at 100 with length 15 has its text at 107 to 109, giving 100 + 15 - 5 = 110.
int32_t CEditParaCursor::FieldInputResultEnd(CEditCaret& caret, int32_t& fieldEnd) {
    const auto* object = dynamic_cast<const IFieldEditObject*>(caret.GetModeObject());
    if (state_.GetControl().GetFunctionMode() != kFieldInputMode || object == nullptr) return -1;
    const int32_t start = object->InputFieldStart();
    CTextAccessor* accessor = GetTextAccessor();
    CTextFieldAccess* fields = accessor != nullptr && start >= 0 ? accessor->GetFieldAccess() : nullptr;
    if (fields == nullptr || !fields->IsFieldAt(start)) return -1;
    const int32_t param = fields->FindParam(start, kResultKey);
    const int32_t paramLength = param >= 0 ? fields->GetParamLength(param) : -1;
    const int32_t codeLength = fields->GetFieldCodeLength(start);
    if (paramLength < kParamFrameUnits || codeLength <= 0) return -1;
    fieldEnd = start + codeLength;
    return param + paramLength - kEndMarkUnits;
}

// A field-editing object on the caret decides the kind, and item and element are then ignored.
int32_t CEditParaCursor::InputFieldKind(CEditCaret& caret, int32_t item, int32_t element) {
    if (const auto* object = dynamic_cast<const IFieldEditObject*>(caret.GetModeObject())) return object->InputKind();
    return FieldKindBefore(item, element);
}

int CEditParaCursor::DeleteInField(CEditCaret& caret, int32_t count) {
    CVireonControl& control = state_.GetControl();
    if (IsCorrectionMode()) {
        control.Beep();
        return Refuse(edit_error::kCorrectionRefused);
    }
    CEditPublic* root = state_.GetEditRoot();
    // This object lives only for this call and is not installed on the caret. Without a root or an
    // object the result stays 0, which beeps but sets no refusal code here.
    const std::unique_ptr<IEditModeObject> made =
        root != nullptr ? root->ControllerSite().MakeModeObject(caret_mode::kFieldEdit) : nullptr;
    auto* object = dynamic_cast<IFieldEditObject*>(made.get());
    const int32_t result = object != nullptr ? object->DeleteBackInText(caret, count) : 0;
    if (result == 0) control.Beep();
    return result;
}

// Returns 1 even when nothing was refreshed, so the result does not tell whether a field was
// there.
int CEditParaCursor::RefreshDocInfoFieldAt(int32_t index) {
    CEditPublic* root = state_.GetEditRoot();
    if (root != nullptr && FieldKindAt(index) == kDocInfoField) root->ControllerSite().RefreshDocInfoField(*this, index);
    return 1;
}

}  // namespace vlk
