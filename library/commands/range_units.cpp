/*
 * Keeps the unit of a range selection in step between the document, the library's own state, the
 * status bar and the F10 caption. Numbers and names are translated through one table, and the
 * selection state decides whether a unit may be used and which comes next. RunRangeFunction is the
 * path that touches all of these: it shows the text, asks ChangeRangeUnit to set the document, and
 * stores the unit only if that succeeded. The general-operation settings are reached by name
 * through two procedures.
 */
#include "library/commands/range_units.h"

#include <algorithm>
#include <array>
#include <string>

#include "library/commands/host_calls.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/range_selection_state.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/function_key_row.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

struct NamedUnit {
    int32_t unit;
    const char16_t* name;
};
// The names are compared exactly, half-width katakana included. The same entries supply the status
// text, so a text shown for one of these units can be turned back into its number.
constexpr NamedUnit kNamedUnits[] = {{1, u"文字"}, {2, u"行"},    {3, u"段落"},   {4, u"ﾍﾟｰｼﾞ"},
                                     {5, u"ﾌﾞﾛｯｸ"}, {6, u"単語"}, {10, u"罫線行"}, {11, u"罫線段落"}};

constexpr int32_t kRangeUnitChangedStatement = 1133;
constexpr int32_t kRangeKeyTable = 531;
constexpr int32_t kCountKey = 10;

// Gives the successor in the allowed list, wrapping at the end: with {1, 2, 3}, 2 gives 3 and 3
// gives 1. Unit 0 means starting from the document's unit. A list of at most one entry, or a unit
// not in it, gives the unit back unchanged.
int32_t NextRangeUnit(int32_t unit) {
    const RangeSelectionState& state = SelectionState();
    if (state.parbFunctionMode != parb_mode::kRangeSelection) return 1;
    if (unit == 0) unit = LongOnGlobal(u"Document", u"UnitRange");
    const std::vector<int32_t>& list = state.rangeUnitList;
    if (list.size() <= 1) return unit;
    const auto at = std::find(list.begin(), list.end(), unit);
    if (at == list.end()) return unit;
    return at + 1 == list.end() ? list.front() : *(at + 1);
}

int32_t LongSetting(const char16_t* name) {
    CMacroValue value;
    CallProcedure(u"GETREGGENERALOPERATION", &value, CMacroArgSpec().SetWide(name));
    return kelto::Dereferenced(value).ToLong();
}

// F10's plain caption: the count of repeats, none for block ranges.
void ShowCountKeyCaption() {
    // Under another key table F10 has a different caption, which must not be overwritten.
    if (LongOnGlobal(u"Keys", u"Mode") != kRangeKeyTable) return;
    // Only the first caption is replaced; the other three are read here and passed back as they
    // were.
    const std::array<std::u16string, 4> texts = FunctionKeyCaptions(kCountKey);
    const char16_t* plain = SelectionState().rangeUnit == kBlockRangeUnit ? u"" : u"回数";
    CallOnGlobal(u"StatusBar", u"SetFunctionKeyCaption", nullptr, CMacroArgSpec().SetWide(plain),
                 CMacroArgSpec().SetWide(texts[1].c_str()), CMacroArgSpec().SetWide(texts[2].c_str()),
                 CMacroArgSpec().SetWide(texts[3].c_str()), CMacroArgSpec().SetLong(kCountKey),
                 CMacroArgSpec().SetLong(kCountKey));
}

}  // namespace

// Changes the library's own word only; the document's unit is set by ChangeRangeUnit.
void SetRangeUnit(int32_t unit) { SelectionState().rangeUnit = unit; }

int32_t RangeUnitOfName(std::u16string_view name) {
    for (const NamedUnit& named : kNamedUnits) {
        if (name == named.name) return named.unit;
    }
    return 1;
}

std::u16string_view RangeUnitText(int32_t unit) {
    // The empty text also makes RunRangeFunction return at once, without changing the unit.
    if (EditionIndex() > 1) return {};
    for (const NamedUnit& named : kNamedUnits) {
        if (named.unit == unit) return named.name;
    }
    // The units of the whole rest and of everything have a text but no name to choose them by.
    if (unit == kFromHereUnit) return u"以降";
    if (unit == kAllUnit) return u"すべて";
    return {};
}

bool IsRangeUnitAllowed(int32_t unit) {
    const RangeSelectionState& state = SelectionState();
    return !(state.rangeCount > 0 && state.invalidateContinuation == 2 && unit == kBlockRangeUnit);
}

int32_t GetNextRangeUnit() {
    // One pass round the list: with no unit allowed the search would never end.
    int32_t unit = 0;
    const size_t most = SelectionState().rangeUnitList.size() + 1;
    for (size_t tries = 0; tries < most; ++tries) {
        // Each try continues from the unit just refused. With {1, 5}, document unit 1 and block
        // refused, the first try gives 5 and the second returns 1.
        unit = NextRangeUnit(unit);
        if (IsRangeUnitAllowed(unit)) return unit;
    }
    return LongOnGlobal(u"Document", u"UnitRange");
}

// Outside range selection nothing is changed or recorded. A refused unit leaves the document as it
// is, but the statement is still recorded, with 0 in place of the unit.
int32_t ChangeRangeUnit(int32_t unit, std::u16string_view name) {
    if (SelectionState().parbFunctionMode != parb_mode::kRangeSelection) return 0;
    if (unit < 0) unit = RangeUnitOfName(name);
    if (IsRangeUnitAllowed(unit)) {
        PutOnGlobal(u"Document", u"UnitRange", CMacroArgSpec().SetShort(static_cast<int16_t>(unit)));
    } else {
        unit = 0;
    }
    if (IsRecording()) RecordLongs(kRangeUnitChangedStatement, {unit});
    return unit;
}

void RunRangeFunction(int32_t unit) {
    const std::u16string text(RangeUnitText(unit));
    if (text.empty()) return;
    xvlTLDisplayMode(u"RANGE", text);
    // The unit goes through its name, which for the table's units leads back to the same number.
    // On a refusal the stored range unit stays, although the text is already shown.
    if (ChangeRangeUnit(-1, text) != 0) SetRangeUnit(unit);
    ShowCountKeyCaption();
}

bool ExistRange() {
    // The addition binds before the comparison, so this tests whether the sum of both sources
    // differs from 0.
    return LongOnGlobal(u"Ranges", u"Count") + (BoolOnGlobal(u"Cursor", u"AsSelectRange") ? 1 : 0) != 0;
}

bool IsRepeatableFunctionMode() {
    const int32_t mode = WindowFunctionMode();
    // Mode 11 repeats only while a chart is active in place, and no chart is made in this build.
    return mode == 0 || mode == 1 || mode == 6 || mode == 16;
}

void ChangeRangeUnitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(0));
    // A text passes -1 so that the name decides. A number comes with an empty name, so a negative
    // number ends up as unit 1.
    result.SetLong(IsTextValue(value) ? ChangeRangeUnit(-1, TextOf(value)) : ChangeRangeUnit(value.ToLong(), u""));
}

void GetNextRangeUnitProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(GetNextRangeUnit()); }
void ExistRangeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(ExistRange() ? 1 : 0); }
void GetKeyAssignmentProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(LongSetting(u"KeyAssignment"));
}
void GetRangeStartTypeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(LongSetting(u"RangeStartType"));
}
void GetExecutePointTypeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(LongSetting(u"ExecutePointType"));
}
void SetExecutePointTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CallProcedure(u"SETREGGENERALOPERATION", nullptr, CMacroArgSpec().SetWide(u"ExecutePointType"),
                  CMacroArgSpec().SetLong(LongArgumentAt(args, 0)));
}

}  // namespace klib
