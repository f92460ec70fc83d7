/*
 * Builds the chart menubar in stages: the main menubar's submenus are loaded, a stored image is
 * read into a newly added bar, and menu objects of the main menubar are then added around what the
 * image brought. The order matters because AddMainMenu places a menu relative to the collection's
 * `Current`, which is therefore set before the additions that depend on it. Once the bar exists, a
 * further call still loads the submenus but leaves the bar as it is.
 */
#include "library/menus/graph_menu.h"

#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/in_place_menu.h"
#include "library/menus/menubar_file.h"
#include "library/menus/menubar_lookup.h"
#include "library/startup/menubar_names.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kGraphMenubar[] = u"グラフメニュー";
constexpr int32_t kGraphMenubarKind = 1;
constexpr int32_t kGraphSourceSystem = 0;
constexpr int32_t kGraphSourceMenuFile = 1;
constexpr int32_t kGraphImageKind = 1;
constexpr int32_t kGraphBeforeCurrent = 2;
constexpr int32_t kGraphAfterCurrent = 1;

// The 1-based place of the item of that name; 0 when there is none.
int32_t PlaceOfItem(CDispatchPart& items, const char16_t* name) {
    // `Count` is read once, so the collection must not change during the search. The first match
    // wins, and an empty collection gives 0 without fetching an item.
    const int32_t count = ReadLongMember(items, u"Count");
    for (int32_t place = 1; place <= count; ++place) {
        CMacroValue item;
        CallDefaultMember(items, item, CMacroArgSpec().SetLong(place));
        if (ReadTextMember(*RequireObject(item), u"Name") == name) return place;
    }
    return 0;
}

}  // namespace

void MakeGraphMenu() {
    if (!GetGlobalObject(u"Application")) return;
    const auto menuBars = RequireGlobal(u"MenuBars");
    const auto mainBar = MenubarNamed(*menuBars, menubar_name::kMain);
    {
        CMacroValue project;
        static_cast<void>(LoadSubmenus(*mainBar, project, kGraphSourceMenuFile));
    }
    if (MenubarExists(*menuBars, kGraphMenubar)) return;

    CMacroValue image;
    CMacroValue none;
    // Comes before Add, so that a missing image does not leave an empty menubar behind which later
    // calls would take for the finished one.
    if (GetStoredImage(image, kGraphMenubar, kGraphImageKind, kGraphSourceSystem, none) != 0) return;
    CMacroValue added;
    RequireMember(CallMethodByName(*menuBars, u"Add", &added, CMacroArgSpec().SetWide(kGraphMenubar),
                                   CMacroArgSpec().SetLong(kGraphMenubarKind)));
    const auto bar = RequireObject(added);
    RequireMember(CallMethodByName(*bar, u"ReadFrom", nullptr, CMacroArgSpec().SetValueRef(&image)));

    const auto items = RequireObjectProperty(*bar, u"Menus");
    const auto mainMenus = RequireObjectProperty(*mainBar, u"Menus");
    // With menus Edit, View and Chart, Edit's place is 1 and File goes before it. `Count` is read
    // again only after that and gives 4, so Window is put after the last menu. Without an Edit
    // menu, `Current` stays as ReadFrom left it.
    if (const int32_t edit = PlaceOfItem(*items, u"Edit"); edit > 0) {
        RequireMember(PutPropertyByName(*items, u"Current", CMacroArgSpec().SetLong(edit)));
    }
    AddMainMenu(*items, *mainMenus, u"File", kGraphBeforeCurrent);
    RequireMember(PutPropertyByName(*items, u"Current", CMacroArgSpec().SetLong(ReadLongMember(*items, u"Count"))));
    AddMainMenu(*items, *mainMenus, u"Window", kGraphAfterCurrent);
    AddMainMenu(*items, *mainMenus, u"Help", kGraphAfterCurrent);
}

void MakeGraphMenuProcedure(kelto::CMacroArgs&, CMacroValue&) { MakeGraphMenu(); }

}  // namespace klib
