/*
 * Builds and shows the popup of recent links and carries out the choice made in it. A showing
 * first reads the current position and the mouse place, then replaces the menubar, fills it from
 * an array that a named procedure hands back, and tracks it with the menu grayout off. The
 * position read at the start is compared with the one stored in each link's row to find the item
 * to check. The choice arrives in the second procedure as a number, which selects either the
 * history dialog or the jump.
 */
#include "library/menus/link_history_popup.h"

#include <array>
#include <optional>
#include <string>

#include "library/file/hyperlink_places.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/grayout_modes.h"
#include "library/menus/toolbar_cursor.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr const char16_t* kHistoryMenubar = u"HLinkHistory";
constexpr int32_t kPopupMenubarKind = 2;
// Runs parallel to the history rows: link k gets the command at index k - 1, so link 1 has BAP and
// link 10 has BAY. The array's size is also the limit on the links shown, and the one-digit
// captions allow for no more than ten.
constexpr std::array<const char16_t*, 10> kLinkCommands = {u"BAP", u"BAQ", u"BAR", u"BAS", u"BAT",
                                                           u"BAU", u"BAV", u"BAW", u"BAX", u"BAY"};
constexpr const char16_t* kWholeHistoryCommand = u"BAZ";
constexpr const char16_t* kWholeHistoryCaption = u"全ての履歴を表示(&A)...";
// One past the ten link numbers, so it cannot clash with a link. A longer command list would need
// this number moved as well.
constexpr int32_t kWholeHistoryItem = 11;
constexpr int32_t kMenuCaptionWidth = 300;

// The current position in the current window's navigation list; below 0 for none.
int32_t CurrentHistoryPosition() {
    CMacroValue position;
    CallProcedure(u"DIZEZ_HLINKGETCURRENTPOS", &position, CMacroArgSpec().SetLong(CurrentBrowseContext()));
    return kelto::Dereferenced(position).ToLong();
}

// The popup's menubar, made anew.
DispatchPtr NewHistoryMenubar() {
    const DispatchPtr menuBars = RequireGlobal(u"MenuBars");
    CMacroValue exists;
    RequireMemberFound(CallMethodByName(*menuBars, u"IsExisted", &exists, CMacroArgSpec().SetWide(kHistoryMenubar)));
    // The bar of the previous showing is removed here, not when its popup closes, so a bar of this
    // name stays in the collection between showings.
    if (kelto::Dereferenced(exists).ToBool()) {
        CMacroValue old;
        RequireMemberFound(CallMethodByName(*menuBars, u"Item", &old, CMacroArgSpec().SetWide(kHistoryMenubar)));
        CallPlainMethod(*RequireObject(kelto::Dereferenced(old)), u"Delete");
    }
    CMacroValue bar;
    RequireMemberFound(CallMethodByName(*menuBars, u"Add", &bar, CMacroArgSpec().SetWide(kHistoryMenubar),
                                        CMacroArgSpec().SetLong(kPopupMenubarKind)));
    return RequireObject(kelto::Dereferenced(bar));
}

// Element (row, column) of the history; null when there is none.
const CMacroValue* HistoryCell(const CMacroValue& history, int32_t row, int32_t column) {
    // A missing row and a missing column both give null, so callers need only one test.
    const CMacroValue* entry = ArrayElement(history, row);
    return entry ? ArrayElement(*entry, column) : nullptr;
}

std::u16string ShortenedAddress(const CMacroValue& address) {
    CMacroValue shortened;
    CallProcedure(u"FILERGETSHORTENEDFULLNAME", &shortened, CMacroArgSpec().SetWide(TextOf(kelto::Dereferenced(address)).c_str()),
                  CMacroArgSpec().SetLong(kMenuCaptionWidth));
    return TextOf(kelto::Dereferenced(shortened));
}

DispatchPtr AddHistoryItem(kelto::CDispatchPart& menus, const std::u16string& caption, const char16_t* command) {
    CMacroValue item;
    RequireMemberFound(CallMethodByName(menus, u"AddItem", &item, CMacroArgSpec().SetWide(caption.c_str()),
                                        CMacroArgSpec().SetWide(command), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(1)));
    // May be null, unlike the results that go through RequireObject: the item is needed only for
    // its check mark, and AddLinkItems tests it before use.
    return ObjectOf(item);
}

// The items of the links, at most ten and never past the history's end; how many were added.
int32_t AddLinkItems(kelto::CDispatchPart& menus, const CMacroValue& history, int32_t current) {
    int32_t added = 0;
    for (int32_t k = 1; k <= static_cast<int32_t>(kLinkCommands.size()); ++k) {
        const CMacroValue* address = HistoryCell(history, k, 1);
        // The first row without an address ends the list; later rows are not looked at.
        if (!address) break;
        // The remainder keeps the access key to one digit: k = 3 starts the caption with "&3 " and
        // k = 10 with "&0 ".
        const std::u16string caption = u"&" + std::u16string(1, static_cast<char16_t>(u'0' + k % 10)) + u" " + ShortenedAddress(*address);
        const DispatchPtr item = AddHistoryItem(menus, caption, kLinkCommands[static_cast<size_t>(k - 1)]);
        ++added;
        // The row's third element is its position in the navigation list, which need not equal k.
        // A row without a usable number is still listed, but unchecked.
        const std::optional<int32_t> position = NumberValue(HistoryCell(history, k, 3));
        if (item && position && *position == current) PutBoolProperty(*item, u"Checked", true);
    }
    return added;
}

// The grayout of menus switched off while the popup shows, and on again however it ends.
struct GrayoutOffWhilePopup {
    GrayoutOffWhilePopup() { SetGrayoutDisabled(true); }
    ~GrayoutOffWhilePopup() { SetGrayoutDisabled(false); }
};

}  // namespace

void TbxHLinkHistoryProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const int32_t current = CurrentHistoryPosition();
    // Read before the menubar is rebuilt, so that the popup opens where the mouse was at the start
    // and not where it moved meanwhile.
    const ScreenPoint mouse = ToolbarCursorPosition();
    const DispatchPtr bar = NewHistoryMenubar();
    const DispatchPtr menus = RequireObjectProperty(*bar, u"Menus");
    CMacroValue history;
    // The list comes back through the by-reference argument, not as the procedure's result, hence
    // the null result pointer.
    CallProcedure(u"DIZEZ_HLINKGETLIST_HISTORY", nullptr, CMacroArgSpec().SetValueRef(&history));
    // With no links the whole-history item is left out too, and TrackPopup below is called on a
    // menu to which nothing was added.
    if (AddLinkItems(*menus, kelto::Dereferenced(history), current) > 0) {
        static_cast<void>(AddHistoryItem(*menus, kWholeHistoryCaption, kWholeHistoryCommand));
    }
    // Must be a named object: an unnamed temporary would be destroyed at the end of this
    // statement, before TrackPopup runs.
    const GrayoutOffWhilePopup grayoutOff;
    RequireMemberFound(CallMethodByName(*menus, u"TrackPopup", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(1),
                                        CMacroArgSpec().SetLong(mouse.x), CMacroArgSpec().SetLong(mouse.y)));
}

void TbxHLinkBrowseFromHistoryProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t n = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Tested before the jump because 11 is not a link number; other values are passed to the jump
    // unchanged.
    if (n == kWholeHistoryItem) {
        CallProcedure(u"OpenDialog", nullptr, CMacroArgSpec().SetWide(u"INetRecord"), CMacroArgSpec());
        return;
    }
    CallProcedure(u"DIZEZ_HLINKJUMPFROMHISTORY", nullptr, CMacroArgSpec().SetLong(n));
}

}  // namespace klib
