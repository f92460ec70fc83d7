/*
 * Prepares the value page for a chart type in two separate passes. SeriesValueRowsProcedure
 * captions the rows the type uses, hides the others and then sets the axis box and the buttons;
 * SeriesValueSourcesProcedure takes the indexes for the same type from ValueIndexes and writes one
 * text for each that has sources. Both choose by the type on their own, so the visible rows and
 * the index list must agree in number and order. The series is read and the dialog's controls are
 * written.
 */
#include "library/chart/series_value_page.h"

#include <string>
#include <vector>

#include "library/chart/chart_element_access.h"
#include "library/chart/dialog_controls.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/macro_value_tests.h"
#include "library/frame/procedure_call.h"
#include "library/startup/nested_settings_keys.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The last row of the page; the loops that hide rows and buttons run up to it.
constexpr int32_t kReferenceRows = 4;

// The label numbers run two ahead of the rows: row 1 has Static3, row 4 has Static6.
void CaptionRow(kelto::CDispatchPart& controls, int32_t row, std::u16string_view text) {
    SetControlText(controls, NumberedName(u"Static", row + 2).c_str(), u"Caption", text);
}

// Rows `first` to 4 hidden: label, text field and button.
void HideRowsFrom(kelto::CDispatchPart& controls, int32_t first) {
    // From row 3, this hides Static5, EditText3 and CommandButton4, then the same set for row 4.
    for (int32_t row = first; row <= kReferenceRows; ++row) {
        SetControlBool(controls, NumberedName(u"Static", row + 2).c_str(), u"Visible", false);
        SetControlBool(controls, NumberedName(u"EditText", row).c_str(), u"Visible", false);
        SetControlBool(controls, NumberedName(u"CommandButton", row + 1).c_str(), u"Visible", false);
    }
}

// Types whose series cannot move to the secondary axis.
bool HasNoSecondaryAxis(int32_t type) {
    // Covers 6 to 11, 13 and 16 to 19; types between them, such as 12, 14 and 15, keep the choice
    // of axis.
    return (type >= 6 && type <= 11) || type == 13 || (type >= 16 && type <= 19);
}

// The `Values` index of each row the type uses.
std::vector<int32_t> ValueIndexes(int32_t type) {
    // The place in the list is the row number, so the order must match the captions set for the
    // type: for type 19, index 3 belongs to row 3, the Z values.
    switch (type) {
        case 9:
        case 10: return {1, 2};
        case 15: return {1092, 2094, 2095, 1093};
        case 19: return {1, 2, 3};
        default: return {2044};
    }
}

// Character 34 is the quotation mark, fetched from the run time's Char.
std::u16string Quote() {
    CMacroValue mark;
    CallProcedure(u"Char", &mark, CMacroArgSpec().SetLong(34), CMacroArgSpec().SetLong(2));
    return TextOf(mark);
}

// The row's text, the pieces joined by ","; false when the series gives no sources for the index.
bool SourcesText(kelto::CDispatchPart& series, int32_t index, std::u16string& text) {
    CMacroValue sources;
    // The outcome of the call is ignored on purpose: a series without this method leaves the
    // sources empty, and the count of 0 below answers false.
    static_cast<void>(CallMethodByName(series, u"GetSourceName", &sources, CMacroArgSpec().SetWide(u"Values"),
                                       CMacroArgSpec().SetLong(index)));
    const uint32_t count = kelto::ArrayCount(kelto::Dereferenced(sources));
    if (count == 0) return false;
    CMacroValue values;
    static_cast<void>(GetPropertyByName(series, u"Values", values, CMacroArgSpec().SetLong(index)));
    // Each kept point adds a comma and then its piece. Sources A1, ↑ and an empty name whose value
    // is 5 build ,A1,5 and give A1,5.
    std::u16string joined;
    for (int32_t i = 1; i <= static_cast<int32_t>(count); ++i) {
        const CMacroValue* source = ArrayElement(sources, i);
        const std::u16string name = source ? TextOf(*source) : std::u16string();
        // Skipped before the comma is added, so such a point leaves no empty piece behind.
        if (name == u"↑") continue;
        joined += u",";
        if (!name.empty()) {
            joined += name;
            continue;
        }
        const CMacroValue* value = ArrayElement(values, i);
        // Typed text is put between quotation marks to tell it from a number. A point with neither
        // source nor value adds just its comma, which keeps the later points in place.
        if (value && IsStringValue(*value)) {
            joined += Quote() + TextOf(*value) + Quote();
        } else if (value) {
            joined += TextOf(*value);
        }
    }
    // Cuts the leading comma. When every point was skipped the text is empty but the answer is
    // still true, so the field is written as empty.
    text = joined.empty() ? joined : joined.substr(1);
    return true;
}

}  // namespace

// Controls are hidden and disabled here but never shown or enabled again, so the page has to
// arrive with its rows visible and enabled.
void SeriesValueRowsProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ChartObject dialog = ChartArgument(args, 0);
    const int32_t type = LongArgumentAt(args, 1);
    const ChartObject series = ChartArgument(args, 2);
    const ChartPart controls = ControlsOfPage(*dialog);
    switch (type) {
        case 9:
        case 10:
            CaptionRow(*controls, 1, u"X値(&Y)");
            CaptionRow(*controls, 2, u"Y値(&I)");
            HideRowsFrom(*controls, 3);
            // For type 10 the X row can be edited only on the series with plot order 1; the others
            // show it disabled.
            if (type == 10 && LongMemberOf(*series, u"plotorder") != 1) {
                SetControlBool(*controls, u"EditText1", u"Enabled", false);
                SetControlBool(*controls, u"CommandButton2", u"Enabled", false);
            }
            break;
        case 15:
            CaptionRow(*controls, 1, u"始値(&Y)");
            CaptionRow(*controls, 2, u"高値(&T)");
            CaptionRow(*controls, 3, u"安値(&I)");
            CaptionRow(*controls, 4, u"終値(&O)");
            break;
        case 19:
            CaptionRow(*controls, 1, u"X値(&Y)");
            CaptionRow(*controls, 2, u"Y値(&I)");
            CaptionRow(*controls, 3, u"Z値(&T)");
            HideRowsFrom(*controls, 4);
            break;
        default:
            CaptionRow(*controls, 1, u"値(&Y)");
            HideRowsFrom(*controls, 2);
            break;
    }
    // The box is ticked for axis group 2 and otherwise keeps the value it came with.
    if (HasNoSecondaryAxis(type)) {
        SetControlBool(*controls, u"CheckBox1", u"Enabled", false);
    } else if (LongMemberOf(*series, u"axisgroup") == 2) {
        SetControlBool(*controls, u"CheckBox1", u"Value", true);
    }
    if (!IsTavolHost()) {
        // Hides CommandButton2 to CommandButton5, whatever rows the type left visible.
        for (int32_t row = 1; row <= kReferenceRows; ++row) {
            SetControlBool(*controls, NumberedName(u"CommandButton", row + 1).c_str(), u"Visible", false);
        }
    }
}

void SeriesValueSourcesProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ChartObject dialog = ChartArgument(args, 0);
    const int32_t type = LongArgumentAt(args, 1);
    const ChartObject series = ChartArgument(args, 2);
    const ChartPart controls = ControlsOfPage(*dialog);
    int32_t row = 0;
    for (const int32_t index : ValueIndexes(type)) {
        // The row advances even when an index has no sources, so later texts still land in their
        // own fields: for type 19 without sources at index 2, index 3 goes to EditText3 and
        // EditText2 stays untouched.
        ++row;
        std::u16string text;
        if (SourcesText(*series, index, text)) SetControlText(*controls, NumberedName(u"EditText", row).c_str(), u"Text", text);
    }
}

}  // namespace klib
