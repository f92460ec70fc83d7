/*
 * Keeps the items of the drawing popup menus in one table and opens a menu from it.
 * ShowDrawingVariantMenu looks for a host menubar of the menu's name, has it built from the table
 * rows if there is none, and then tracks it as a popup. The host's menubar is the only cache:
 * captions and help texts are fixed when it is built and are not renewed on later openings.
 */
#include "library/menus/drawing_variant_menus.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/menubar_lookup.h"
#include "library/menus/toolbar_cursor.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kVariantMenubarKind = 2;
constexpr int32_t kVariantItemAfterCurrent = 1;
constexpr int32_t kVariantItemCommandType = 1;
constexpr int32_t kVariantPopupAtPoint = 1;
constexpr int32_t kVariantPopupLeftButton = 1;

// The rows of one menu must stay next to each other, since DrawingVariantItems hands out one
// unbroken run, and their order is the order in which they are added. The help name is separate
// from the caption and may differ from it, as in AQG. The command strings are not the icon names
// CascadeCommandOfIcon compares: the rectangle has APO there, APR and APS here.
constexpr DrawingVariantItem kVariantItems[] = {
    {kRectVariantMenu, u"APR", {u"長方形(角あり)", u"四角", u"四角"}, u"長方形(角あり)"},
    {kRectVariantMenu, u"APS", {u"長方形(角丸め)", u"角の丸い四角", u"角の丸い四角"}, u"長方形(角丸め)"},
    {kCircleVariantMenu, u"APX", {u"円(正円)", u"丸", u"丸"}, u"円(正円)"},
    {kCircleVariantMenu, u"APY", {u"円(1/2円)", u"半分の丸", u"半分の丸"}, u"円(1/2円)"},
    {kCircleVariantMenu, u"APZ", {u"円(1/4円)", u"半分の半分の丸", u"半分の半分の丸"}, u"円(1/4円)"},
    {kOvalVariantMenu, u"AQF", {u"楕円(正楕円)", u"長丸", u"長丸"}, u"楕円(正楕円)"},
    {kOvalVariantMenu, u"AQG", {u"楕円(上下1/2)", u"上下半分の長丸", u"上下半分の長丸"}, u"楕円(上下1/2楕円)"},
    {kOvalVariantMenu, u"AQH", {u"楕円(左右1/2)", u"左右半分の長丸", u"左右半分の長丸"}, u"楕円(左右1/2楕円)"},
    {kOvalVariantMenu, u"AQI", {u"楕円(1/4)", u"半分の半分の長丸", u"半分の半分の長丸"}, u"楕円(1/4楕円)"},
    {kFigureSelectMenu, u"AQU", {u"図の選択(ボックス掛)", u"図をえらぶ", u"図を選ぶ"}, u"図形指定(ﾎﾞｯｸｽ掛)"},
    {kFigureSelectMenu, u"AQV", {u"図の選択(ボックス囲)", u"全部かこんでえらぶ", u"全部囲んで選ぶ"}, u"図形指定(ﾎﾞｯｸｽ囲)"},
    {kStackingOrderMenu, u"ARC", {u"図形上下(最も上)", u"図形上下(最も上)", u"図形上下(最も上)"}, u"図形上下(最も前面)"},
    {kStackingOrderMenu, u"ARD", {u"図形上下(最も下)", u"図形上下(最も下)", u"図形上下(最も下)"}, u"図形上下(最も背面)"},
    {kStackingOrderMenu, u"ARE", {u"図形上下(文書上)", u"図形上下(文書上)", u"図形上下(文書上)"}, u"図形上下(文字の前面)"},
    {kStackingOrderMenu, u"ARF", {u"図形上下(文書下)", u"図形上下(文書下)", u"図形上下(文書下)"}, u"図形上下(文字の背面)"},
};

int32_t VariantMenuEdition() {
    CMacroValue edition;
    CallProcedure(u"GETMYPROCESS", &edition);
    return kelto::Dereferenced(edition).ToLong();
}

std::u16string VariantHelpText(kelto::CDispatchPart& status, std::u16string_view name) {
    const std::u16string text(name);
    CMacroValue help;
    RequireMember(CallMethodByName(status, u"GetHelpText", &help, CMacroArgSpec().SetWide(text.c_str())));
    return TextOf(kelto::Dereferenced(help));
}

// AddItem takes the caption and command; the command type and the status bar message are then set
// on the entry it answers. Caption and command are copied into strings because the calls need
// terminated text.
void AddVariantItem(kelto::CDispatchPart& menus, kelto::CDispatchPart& status, const DrawingVariantItem& item, int32_t edition) {
    const std::u16string caption(CaptionInEdition(item, edition));
    const std::u16string command(item.command);
    CMacroValue added;
    RequireMember(CallMethodByName(menus, u"AddItem", &added, CMacroArgSpec().SetWide(caption.c_str()),
                                   CMacroArgSpec().SetWide(command.c_str()), CMacroArgSpec().SetLong(0),
                                   CMacroArgSpec().SetLong(kVariantItemAfterCurrent)));
    const auto entry = RequireObject(added);
    PutLongProperty(*entry, u"CommandType", kVariantItemCommandType);
    PutTextProperty(*entry, u"Message", VariantHelpText(status, item.helpName));
}

void BuildVariantMenu(kelto::CDispatchPart& menuBars, std::u16string_view menu) {
    const std::u16string name(menu);
    CMacroValue bar;
    RequireMember(CallMethodByName(menuBars, u"Add", &bar, CMacroArgSpec().SetWide(name.c_str()),
                                   CMacroArgSpec().SetLong(kVariantMenubarKind)));
    const auto menus = RequireObjectProperty(*RequireObject(bar), u"Menus");
    // The status object and the edition are fetched once and shared by all items of the menu.
    const auto status = RequiredGlobal(u"KeltoStatus");
    const int32_t edition = VariantMenuEdition();
    for (const DrawingVariantItem& item : DrawingVariantItems(menu)) AddVariantItem(*menus, *status, item, edition);
}

}  // namespace

// Finds the first row of the menu and then the first row after it that belongs to another. For
// kCircleVariantMenu the run starts at index 2 and stops before index 5, giving three items. An
// unknown name leaves both searches at the end and yields an empty span. The span refers to the
// constant table, so callers may keep it.
std::span<const DrawingVariantItem> DrawingVariantItems(std::u16string_view menu) {
    const auto first = std::find_if(std::begin(kVariantItems), std::end(kVariantItems),
                                    [&](const DrawingVariantItem& item) { return item.menu == menu; });
    const auto last = std::find_if(first, std::end(kVariantItems),
                                   [&](const DrawingVariantItem& item) { return item.menu != menu; });
    return {first, last};
}

// Editions 2 and 3 pick captions[1] and captions[2]; the test also keeps any other number from
// indexing outside the array. For AQU, edition 2 gives 図をえらぶ, 3 gives 図を選ぶ, and 1, 0 or 4 give
// 図の選択(ボックス掛).
std::u16string_view CaptionInEdition(const DrawingVariantItem& item, int32_t edition) {
    return edition == 2 || edition == 3 ? item.captions[edition - 1] : item.captions[0];
}

void ShowDrawingVariantMenu(std::u16string_view menu) {
    // The cursor is read before anything else, so the menu opens where the mouse was at the press
    // even if it moves while the menubar is being built.
    const ScreenPoint at = ToolbarCursorPosition();
    const auto menuBars = RequiredGlobal(u"MenuBars");
    if (!MenubarExists(*menuBars, menu)) BuildVariantMenu(*menuBars, menu);
    // The menubar is looked up by name again, so a new one and an existing one take the same path
    // from here.
    const auto menus = RequireObjectProperty(*MenubarNamed(*menuBars, menu), u"Menus");
    RequireMember(CallMethodByName(*menus, u"TrackPopup", nullptr, CMacroArgSpec().SetLong(kVariantPopupAtPoint),
                                   CMacroArgSpec().SetLong(kVariantPopupLeftButton), CMacroArgSpec().SetLong(at.x),
                                   CMacroArgSpec().SetLong(at.y)));
}

}  // namespace klib
