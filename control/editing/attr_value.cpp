/*
 * Turns a macro value into a real, a long or a string in two steps: the kind number picks a form,
 * and the form picks the runtime conversion. Measured kinds first look up two members of an array
 * value and convert one only when the other names the expected unit. Conversion and memory
 * exceptions end here as a result code.
 */
#include "control/editing/attr_value.h"

#include <new>
#include <string>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

using kelto::CMacroValue;

enum class AttrValueForm { kReal, kLong, kText, kRealInUnit1, kLongInUnit0, kNone };

// The single kinds are tested before the range 1 to 27, which contains them too: 14 would
// otherwise become a long. Kinds such as -1 and 28 have no form.
AttrValueForm FormOfKind(int32_t kind) {
    if (kind == 0) return AttrValueForm::kReal;
    if (kind == 24) return AttrValueForm::kText;
    if (kind == 14 || kind == 16) return AttrValueForm::kRealInUnit1;
    if (kind == 15 || kind == 17) return AttrValueForm::kLongInUnit0;
    if (kind >= 1 && kind <= 27) return AttrValueForm::kLong;
    return AttrValueForm::kNone;
}

// Null covers both a value that is no array and an array without the member; the caller refuses
// either.
const CMacroValue* MeasuredMember(const CMacroValue& value, const char16_t* name) {
    if (value.GetType() != kelto::macro_type::kArray || value.GetArray() == nullptr) return nullptr;
    return value.GetArray()->Find(std::u16string(name));
}

// Converts as the form asks; the runtime raises its errors for what it cannot convert.
AttrValueResult ConvertInForm(AttrValueForm form, const CMacroValue& value, CMacroValue& result) {
    switch (form) {
        case AttrValueForm::kReal:
            result.SetDouble(kelto::runtime::ConvertToDouble(value));
            return AttrValueResult::kGiven;
        case AttrValueForm::kLong:
            result.SetLong(kelto::runtime::ConvertToLong(value));
            return AttrValueResult::kGiven;
        case AttrValueForm::kText: {
            const std::u16string text = kelto::runtime::ConvertToText(value);
            kelto::CMacroString holder;
            holder.AssignWide(text.c_str());
            result.SetString(holder);
            return AttrValueResult::kGiven;
        }
        case AttrValueForm::kRealInUnit1:
        case AttrValueForm::kLongInUnit0: {
            const CMacroValue* unit = MeasuredMember(value, u"unit");
            const CMacroValue* member = MeasuredMember(value, u"value");
            if (unit == nullptr || member == nullptr) return AttrValueResult::kRefused;
            const bool real = form == AttrValueForm::kRealInUnit1;
            // With kind 14 and unit 0 this ends in kOtherUnit before the member is converted.
            if (kelto::runtime::ConvertToLong(*unit) != (real ? 1 : 0)) return AttrValueResult::kOtherUnit;
            // Goes one level deep at most, since the form passed on is a plain one.
            return ConvertInForm(real ? AttrValueForm::kReal : AttrValueForm::kLong, *member, result);
        }
        case AttrValueForm::kNone:
            break;
    }
    return AttrValueResult::kUnknownKind;
}

}  // namespace

AttrValueResult ConvertAttrValue(int32_t kind, const CMacroValue& value, CMacroValue& result) {
    // value must not be the same object as result, which is emptied before value is read.
    result.Clear();
    try {
        return ConvertInForm(FormOfKind(kind), value, result);
    } catch (const plat::CException&) {
    } catch (const std::bad_alloc&) {
    }
    // Drops whatever was set before the exception, so a refusal leaves nothing behind.
    result.Clear();
    return AttrValueResult::kRefused;
}

}  // namespace vlk
