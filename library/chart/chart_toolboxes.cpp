/*
 * Fills the chart tool windows with buttons, answers which command set belongs to a button
 * position, and equips toolbox controls with a hint and macros. Two constant tables drive the
 * first two jobs, so a button and its name stay in step. The control set-up is shared by three
 * procedures that differ only in the element whose macros are read.
 */
#include "library/chart/chart_toolboxes.h"

#include <iterator>
#include <string>

#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/element_macros.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The name views point at string literals, so they stay valid for the whole run and can be
// returned without a copy.
struct ToolButton {
    int32_t position;
    const char16_t* id;
    std::u16string_view commandSetName;
};

// In position order.
constexpr ToolButton kKindButtons[] = {
    {1, u"BDM", u"ｸﾞﾗﾌ種類(棒)"},          {2, u"BDN", u"ｸﾞﾗﾌ種類(積み立て棒)"},
    {3, u"BDO", u"ｸﾞﾗﾌ種類(折線)"},        {4, u"BDP", u"ｸﾞﾗﾌ種類(階段)"},
    {5, u"BDQ", u"ｸﾞﾗﾌ種類(面)"},          {6, u"BDS", u"ｸﾞﾗﾌ種類(円)"},
    {7, u"BDR", u"ｸﾞﾗﾌ種類(多重円)"},      {8, u"BDT", u"ｸﾞﾗﾌ種類(ﾚｰﾀﾞｰﾁｬｰﾄ)"},
    {9, u"BDV", u"ｸﾞﾗﾌ種類(散布度)"},      {10, u"BDW", u"ｸﾞﾗﾌ種類(箱ひげ図)"},
    {11, u"BDY", u"ｸﾞﾗﾌ種類(度数分布)"},   {12, u"BDX", u"ｸﾞﾗﾌ種類(株価)"},
    {13, u"BDZ", u"ｸﾞﾗﾌ種類(3D棒)"},       {14, u"BEA", u"ｸﾞﾗﾌ種類(3D折線)"},
    {15, u"BEB", u"ｸﾞﾗﾌ種類(3D面)"},       {16, u"BEC", u"ｸﾞﾗﾌ種類(3D散布図)"},
};

// In position order; the window gets position 4 before position 3.
constexpr ToolButton kTextButtons[] = {
    {1, u"BED", u"ｸﾞﾗﾌ文字方向(横)"},       {2, u"BEE", u"ｸﾞﾗﾌ文字方向(縦)"},
    {3, u"BEF", u"ｸﾞﾗﾌ文字方向(尻下がり)"}, {4, u"BEG", u"ｸﾞﾗﾌ文字方向(尻上がり)"},
    {5, u"BEH", u"ｸﾞﾗﾌ文字方向(仰向け)"},
};
// Holds positions, not row indexes: the third button added is position 4 (BEG) and the fourth is
// position 3 (BEF).
constexpr int32_t kTextAddOrder[] = {1, 2, 4, 3, 5};

// Takes the row at position - 1 without comparing the row's own position, so the tables must stay
// sorted and without gaps. In the text table, position 5 gives the last row, while 0 and 6 give an
// empty name.
template <size_t N>
std::u16string_view NameAt(const ToolButton (&buttons)[N], int32_t position) {
    if (position < 1 || position > static_cast<int32_t>(N)) return {};
    return buttons[position - 1].commandSetName;
}

// The position is sent along with the id, so a button's place is stated explicitly and does not
// follow from the order of the calls.
void AddButton(kelto::CDispatchPart& window, const ToolButton& button) {
    static_cast<void>(CallMethodByName(window, u"Add", nullptr, CMacroArgSpec().SetLong(button.position),
                                       CMacroArgSpec().SetWide(button.id)));
}

// The control is the second argument and the command name the first. Without a control nothing
// else is looked up.
void SetUpChartControl(kelto::CMacroArgs& args, const char16_t* element) {
    const plat::ComPtr<kelto::CDispatchPart> control = ObjectOf(*args.GetItem(1));
    if (!control) return;
    // Remains empty when the status object is missing, and is still written below, so an earlier
    // hint does not stay on the control.
    std::u16string hint;
    if (const plat::ComPtr<kelto::CDispatchPart> status = GetGlobalObject(u"KeltoStatus")) {
        const std::u16string name = TextOf(kelto::Dereferenced(*args.GetItem(0)));
        CMacroValue answer;
        static_cast<void>(CallMethodByName(*status, u"GetToolHint", &answer, CMacroArgSpec().SetWide(name.c_str())));
        hint = TextOf(kelto::Dereferenced(answer));
    }
    PutTextMember(*control, u"HintText", hint);
    const plat::ComPtr<kelto::CDispatchPart> macros = ObjectMemberOf(*control, u"Macros");
    if (!macros) return;
    // May be null; ReadFrom is called all the same.
    const plat::ComPtr<kelto::CDispatchPart> source = StoredElementObject(element);
    static_cast<void>(CallMethodByName(*macros, u"ReadFrom", nullptr, CMacroArgSpec().SetUnknown(source.Get())));
}

}  // namespace

std::u16string_view ChartKindCommandSetName(int32_t position) { return NameAt(kKindButtons, position); }
std::u16string_view ChartTextCommandSetName(int32_t position) { return NameAt(kTextButtons, position); }

void ChartKindToolWindowProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> window = ObjectOf(*args.GetItem(0));
    if (!window) return;
    for (const ToolButton& button : kKindButtons) AddButton(*window, button);
}

void ChartTextToolWindowProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> window = ObjectOf(*args.GetItem(0));
    if (!window) return;
    // The list counts from 1 and the table from 0, hence the subtraction.
    for (const int32_t position : kTextAddOrder) AddButton(*window, kTextButtons[position - 1]);
}

void ChartKindCommandSetNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // A position outside the table gives an empty text as the result, not an error.
    SetTextValue(result, ChartKindCommandSetName(LongArgumentAt(args, 0)));
}

void ChartTextCommandSetNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, ChartTextCommandSetName(LongArgumentAt(args, 0)));
}

void AddChartKindMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetUpChartControl(args, u"Gtbxkind"); }
void AddChartTextMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetUpChartControl(args, u"Gtbxchar"); }
void AddChartArrowMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetUpChartControl(args, u"GTbxarrow"); }

}  // namespace klib
