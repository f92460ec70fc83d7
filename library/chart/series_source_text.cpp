/*
 * Splits a typed list into an array of typed values, and builds the reference text of a range as
 * seen from the active chart. For the list, TextToArrayProcedure cuts at the commas and ReadItem
 * decides what kind of value a piece becomes, leaving character work to run-time procedures called
 * by name. For the reference, LineageOf reads where chart and range belong, and Differ decides how
 * much of that place the address must name. The two procedures share no state.
 */
#include "library/chart/series_source_text.h"

#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_kinds.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_module_state.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Calls a run-time procedure by name with the given arguments and returns its answer as text.
template <class... Specs>
std::u16string ProcedureText(const char16_t* name, const Specs&... specs) {
    CMacroValue answer;
    CallProcedure(name, &answer, specs...);
    return TextOf(answer);
}

// The text without its first and its last character, as the run time's "Replace" cuts it.
std::u16string Unquoted(const std::u16string& quoted) {
    // For a quoted ab, the first call removes character 1 and leaves ab with the closing mark, 3
    // characters; the second removes character 3. Its position comes from the shortened text,
    // since the original length would point past the end.
    const std::u16string head = ProcedureText(u"Replace", CMacroArgSpec().SetWide(quoted.c_str()), CMacroArgSpec().SetLong(1),
                                              CMacroArgSpec().SetLong(1), CMacroArgSpec());
    return ProcedureText(u"Replace", CMacroArgSpec().SetWide(head.c_str()),
                         CMacroArgSpec().SetLong(static_cast<int32_t>(head.size())), CMacroArgSpec().SetLong(1), CMacroArgSpec());
}

// The trimmed text decides the kind of the item, and the tests run in order: reference, blank,
// quoted text, number.
void ReadItem(const std::u16string& item, const std::u16string& quote, CMacroValue& out) {
    CMacroValue trimmedValue;
    CallProcedure(u"Trim", &trimmedValue, CMacroArgSpec().SetWide(item.c_str()));
    const std::u16string trimmed = TextOf(trimmedValue);
    if (!trimmed.empty() && trimmed.front() == u'=') {
        // The item is stored as it was cut, not trimmed, so blanks around a reference stay.
        SetTextValue(out, item);
    } else if (trimmed.empty()) {
        out.Clear();
    } else if (!quote.empty() && trimmed.size() >= 2 * quote.size() && trimmed.starts_with(quote) && trimmed.ends_with(quote)) {
        // A lone quotation mark both starts and ends with the mark; the length test keeps it out
        // of here, as there would be no second mark to remove.
        SetTextValue(out, Unquoted(trimmed));
    } else {
        CMacroValue number;
        CallProcedure(u"Value", &number, CMacroArgSpec().SetWide(trimmed.c_str()));
        out.Clear();
        // Whole numbers are stored as doubles too, so 3 becomes 3.0.
        out.SetDouble(number.ToDouble());
    }
}

// Name of the object's Parent and FullName of that parent's Parent; empty for a member the
// object lacks.
struct Lineage {
    std::u16string parent;
    std::u16string grandparent;
};

// A missing member and an empty value give the same empty text, so the comparison of lineages
// treats them alike.
std::u16string OptionalText(kelto::CDispatchPart& object, const char16_t* member) {
    CMacroValue value;
    if (!GetPropertyByName(object, member, value) || kelto::IsEmptyValue(value)) return {};
    return TextOf(value);
}

// An object without a parent leaves both names empty; two such objects count as belonging to the
// same place.
Lineage LineageOf(kelto::CDispatchPart& object) {
    Lineage lineage;
    const ChartObject parent = OptionalObjectProperty(object, u"Parent");
    if (!parent) return lineage;
    lineage.parent = OptionalText(*parent, u"Name");
    if (const ChartObject grandparent = OptionalObjectProperty(*parent, u"Parent")) {
        lineage.grandparent = OptionalText(*grandparent, u"FullName");
    }
    return lineage;
}

// Compares through the run time's string class in its mode 1 instead of with the operators of
// std::u16string.
bool Differ(const std::u16string& a, const std::u16string& b) {
    const kelto::CMacroString holder = kelto::CMacroString::ConstructFromWide(a.c_str());
    return holder.Compare(b.c_str(), 1) != 0;
}

}  // namespace

void TextToArrayProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string text = TextOf(*args.GetItem(0));
    const std::u16string quote = ProcedureText(u"Char", CMacroArgSpec().SetLong(34), CMacroArgSpec().SetLong(2));
    result.Clear();
    result.MakeArray();
    // The text 1,,2 gives 1.0, the empty value and 2.0 at indexes 1 to 3. Text without a comma is
    // one item, so even an empty text gives an array with one empty value.
    size_t start = 0;
    int32_t index = 1;
    for (;;) {
        const size_t comma = text.find(u',', start);
        const std::u16string item = text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
        CMacroValue read;
        ReadItem(item, quote, read);
        kelto::runtime::CopyOwned(result.GetArray()->Slot(kelto::MacroArray::Key{index++}), read);
        // The end is tested after the item is stored; otherwise the piece behind the last comma
        // would be lost.
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }
}

void ObjectAddressProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const ChartObject range = ChartArgument(args, 0);
    const bool b = kelto::Dereferenced(*args.GetItem(1)).ToBool();
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const ChartObject held(chart);
    const Lineage ofChart = LineageOf(*held);
    const Lineage ofRange = LineageOf(*range);
    // The grandparents are compared first, so parents of the same name under different
    // grandparents give level 3, not 1.
    const int32_t level = Differ(ofChart.grandparent, ofRange.grandparent) ? 3 : Differ(ofChart.parent, ofRange.parent) ? 2 : 1;
    CMacroValue address;
    // With b true the switches are 0, 0, -1; with b false they are -1, -1, 0.
    RequireMember(CallMethodByName(*range, u"Address", &address, CMacroArgSpec().SetBool(b ? 0 : -1),
                                   CMacroArgSpec().SetBool(b ? 0 : -1), CMacroArgSpec().SetBool(b ? -1 : 0),
                                   CMacroArgSpec().SetLong(level)));
    SetTextValue(result, u"=" + TextOf(address));
}

}  // namespace klib
