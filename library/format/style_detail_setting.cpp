/*
 * Defines one style from a detail array in a fixed order: find the style by name, hand over all
 * its items in a single SetStyleItem call, then set its units, then record. A non-zero answer from
 * SetStyleItem ends the work before the units and the recording. The element table here and the
 * name table used for copying a style follow the same argument order, so they have to change
 * together.
 */
#include "library/format/style_detail_setting.h"

#include <array>
#include <iterator>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/style_detail_record.h"
#include "library/format/style_format_copy.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr int32_t kNameElement = 57;
constexpr int32_t kNoRecordElement = 200;

// The style's keyed units and the detail elements that hold them.
struct UnitElement {
    const char16_t* key;
    int32_t element;
};
// None of these elements appears in kStyleDetailItemElements: units travel only through the "Unit"
// property.
constexpr std::array<UnitElement, 7> kUnitElements = {{
    {u"CharSize", 2}, {u"CharSpace", 8}, {u"BaseShift", 11}, {u"Indent", 40},
    {u"LineSpacing", 58}, {u"ParaSpace", 48}, {u"Tab", 56},
}};

const CMacroValue* Element(const CMacroValue& detail, int32_t k) { return ArrayElement(detail, k); }

void SetUnits(kelto::CDispatchPart& style, const CMacroValue& detail) {
    CMacroValue units;
    units.MakeArray();
    for (const UnitElement& unit : kUnitElements) {
        // The slot is taken before the element is looked up, so a key whose element is absent is
        // still in the array, with an empty value.
        CMacroValue& slot = units.GetArray()->Slot(MacroArray::Key{std::u16string(unit.key)});
        if (const CMacroValue* value = Element(detail, unit.element)) slot.Copy(*value);
    }
    RequireMember(PutPropertyByName(style, u"Unit", CMacroArgSpec().SetArray(units.GetArray())));
}

bool RecordingWanted(const CMacroValue& detail) {
    // An absent or empty element 200 does not suppress recording; only a value that converts to
    // true does.
    const CMacroValue* suppress = Element(detail, kNoRecordElement);
    if (suppress && !kelto::IsEmptyValue(*suppress) && suppress->ToBool()) return false;
    return IsRecording();
}

}  // namespace

// The order is not simply ascending: element 18 comes before 17, and 22 follows 29, matching
// "UpperLine" before "StrikeThrough" and "ShadowColor" after "Shadow" in kStyleItemNames. Left out
// are the seven unit elements and the name, 57.
const int32_t kStyleDetailItemElements[51] = {
    1,  3,  4,  5,  6,  7,  9,  10, 12, 13, 14, 15, 16, 18, 17, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 22,
    30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 53, 54, 55, 59,
};
static_assert(std::size(kStyleDetailItemElements) == kStyleItemCount);

int32_t SetStyleDetail(const CMacroValue& array, kelto::CDispatchPart* formats) {
    const CMacroValue& detail = kelto::Dereferenced(array);
    plat::ComPtr<kelto::CDispatchPart> collection(formats);
    if (!collection) collection = RequireObjectProperty(*RequireGlobal(u"Document"), u"StyleFormats");
    CMacroArgSpec name;
    // Without element 57 the name goes as an omitted argument.
    if (const CMacroValue* given = Element(detail, kNameElement)) name.SetValueRef(const_cast<CMacroValue*>(given));
    CMacroValue found;
    CallDefaultMember(*collection, found, name);
    const auto style = RequireObject(kelto::Dereferenced(found));

    // The list points into `specs`, and the specs refer to values inside `detail`, so all of them
    // must stay in place until the call returns.
    std::array<CMacroArgSpec, kStyleItemCount> specs;
    std::array<const CMacroArgSpec*, kStyleItemCount> list{};
    for (int k = 0; k < kStyleItemCount; ++k) {
        // An empty element goes as an omitted argument: passed by reference it would count as given.
        const CMacroValue* value = Element(detail, kStyleDetailItemElements[k]);
        if (value && !kelto::IsEmptyValue(*value)) specs[k].SetValueRef(const_cast<CMacroValue*>(value));
        list[k] = &specs[k];
    }
    CMacroValue answer;
    RequireMember(CallMethodByNameV(*style, u"SetStyleItem", &answer, ArgSpecList(list.data(), list.size())));
    const int32_t result = kelto::Dereferenced(answer).ToLong();
    if (result != 0) return result;
    SetUnits(*style, detail);
    // The style's own "Type" decides which statements are recorded, and it is read only when
    // recording is wanted.
    if (RecordingWanted(detail)) RecordStyleDetail(detail, ReadLongMember(*style, u"Type"));
    return 0;
}

void ExecuteSetCharParaStyleDetailProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& detail = kelto::Dereferenced(*args.GetItem(0));
    // Checked before any style is looked up, so a wrong argument changes nothing.
    if (detail.GetType() != kelto::macro_type::kArray || !detail.GetArray()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    // Anything but a collection object (empty, omitted) stands for the document's style formats.
    const plat::ComPtr<kelto::CDispatchPart> formats = ObjectOf(*args.GetItem(1));
    result.SetLong(SetStyleDetail(detail, formats.Get()));
}

}  // namespace klib
