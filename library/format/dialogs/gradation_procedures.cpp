/*
 * Hands the gradation table to macro code and writes its contents back to the settings. Writing
 * replaces the numbered subkeys as a set: the old ones are deleted by the count found in the
 * settings, the key is read again, and then the new count and one nested array per gradation are
 * put into the array just read and written in a single call.
 */
#include "library/format/dialogs/gradation_procedures.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/color_palettes.h"
#include "library/startup/nested_settings_keys.h"
#include "library/startup/required_calls.h"
#include "platform/util/saturate.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// `values` must already hold an array; an entry of the same name is cleared and overwritten.
void SetNamedLong(CMacroValue& values, const char16_t* name, int32_t number) {
    CMacroValue& slot = values.GetArray()->Slot(MacroArray::Key{std::u16string(name)});
    slot.Clear();
    slot.SetLong(number);
}

// The values of one gradation's subkey.
void GradationValues(CDispatchPart& gradation, CMacroValue& values) {
    values.MakeArray();
    // Widened to 64 bits before the subtraction, so the lowest 32-bit number stays at that limit
    // instead of overflowing. A type of 1 is written as 0.
    SetNamedLong(values, u"TYPE", plat::SaturateInt32(int64_t{ReadLongMember(gradation, u"GradationType")} - 1));
    SetNamedLong(values, u"PointX", ReadLongMember(gradation, u"CenterX"));
    SetNamedLong(values, u"PointY", ReadLongMember(gradation, u"CenterY"));
    SetNamedLong(values, u"Angle", ReadLongMember(gradation, u"SlantAngle"));
}

std::u16string GradationPath(int32_t n) {
    return std::u16string(kGradationKey) + u"\\" + NumberedName(kGradationSubkey, n);
}

}  // namespace

void GetGradationTableProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.Clear();
    result.SetObject(ThePaletteObjects().gradations.Get(), kelto::macro_ref::kAddRef);
}

void WriteGradationProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CDispatchPart* table = ThePaletteObjects().gradations.Get();
    if (!table) return;
    CMacroValue values;
    ReadNestedKey(kGradationKey, values);
    // The old count comes from the settings, not from the table: with 5 registered and 3 in the
    // table, subkeys 4 and 5 would otherwise stay behind.
    const int32_t registered = CountedSubkeys(values, kGradationSubkey);
    for (int32_t n = 1; n <= registered; ++n) DeleteSettingsKey(GradationPath(n));
    // Read again so that the deleted subkeys are not written back along with the key's other
    // values.
    ReadNestedKey(kGradationKey, values);
    const plat::ComPtr<CDispatchPart> gradations = RequireObjectProperty(*table, u"Gradations");
    const int32_t count = ReadLongMember(*gradations, u"Count");
    SetNamedLong(values, u"Count", count);
    for (int32_t n = 1; n <= count; ++n) {
        CMacroValue gradation;
        CallDefaultMember(*gradations, gradation, CMacroArgSpec().SetLong(n));
        // The leading backslash marks the entry as a subkey rather than a plain value.
        CMacroValue& slot = values.GetArray()->Slot(MacroArray::Key{u"\\" + NumberedName(kGradationSubkey, n)});
        slot.Clear();
        GradationValues(*RequireObject(gradation), slot);
    }
    WriteNestedKey(kGradationKey, values);
}

}  // namespace klib
