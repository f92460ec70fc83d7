/*
 * Builds and shows popup menubars through late-bound calls on the host's objects. TrackPopupCtrl
 * shows a named menubar, loading it only when it is absent, at a point worked out from the window
 * and client area. ShowStationaryMenu builds its menubar anew on each call: fixed items first,
 * then AddFileHistoryItems, then the position, which depends on the final number of items. Both
 * end in PopUp, which tracks the bar's Menus collection.
 */
#include "library/menus/popup_menus.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/file/menu_file_title.h"
#include "library/file/shortcut_menus.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/grayout_modes.h"
#include "library/menus/menubar_lookup.h"
#include "library/menus/popup_height.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kCtrlGMenu[] = u"CTRLG(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)";
constexpr char16_t kCtrlJMenu[] = u"CTRLJ(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)";
constexpr char16_t kResidentMenu[] = u"StatOnLeftClick";
constexpr int32_t kPopupMenubarKind = 2;
constexpr int32_t kHistoryItems = 9;
// Indexed by history number less one, so Path1 gets the first command and Path9 the last.
constexpr const char16_t* kHistoryCommands[kHistoryItems] = {u"AAS", u"AAT", u"AAU", u"AAV", u"AAW",
                                                             u"AAX", u"AAY", u"AAZ", u"ABA"};
constexpr int32_t kHistoryTextElement = 10;
constexpr int32_t kAddAfterCurrent = 1;
// The items of the resident menu before its history: new, open and the separator.
constexpr int32_t kResidentFixedItems = 3;

// The path of a history entry, or nothing when the entry is no array with a text path.
std::u16string HistoryPath(const CMacroValue* entry) {
    // The null check comes first, so a KeyedElement result can be passed in unchecked.
    if (!entry || kelto::Dereferenced(*entry).GetType() != kelto::macro_type::kArray) return {};
    const CMacroValue* path = ArrayElement(*entry, 1);
    return path && IsTextValue(*path) ? TextOf(*path) : std::u16string();
}

// Prefers the entry's own display text; when that is missing, not text or empty, a title is made
// from the path.
std::u16string HistoryText(const CMacroValue& entry, const std::u16string& path) {
    const CMacroValue* text = ArrayElement(entry, kHistoryTextElement);
    if (text && IsTextValue(*text) && !TextOf(*text).empty()) return TextOf(*text);
    return MakeMenuFileTitle(path);
}

std::u16string OpenCommandHelp() {
    CMacroValue help;
    RequireMember(CallMethodByName(*RequireGlobal(u"KeltoStatus"), u"GetHelpText", &help, CMacroArgSpec().SetWide(u"開く")));
    return TextOf(help);
}

// The number must lie in 1 to 9, since it becomes a single digit and an index into
// kHistoryCommands. Number 3 gives the caption "&3 " plus the text, the command AAU and the name
// History3; the ampersand makes the digit the item's access key.
void AddHistoryItem(CDispatchPart& items, int32_t number, const std::u16string& text, const std::u16string& help) {
    const std::u16string caption = u"&" + std::u16string(1, static_cast<char16_t>(u'0' + number)) + u" " + text;
    CMacroValue added;
    RequireMember(CallMethodByName(items, u"AddItem", &added, CMacroArgSpec().SetWide(caption.c_str()),
                                   CMacroArgSpec().SetWide(kHistoryCommands[number - 1]), CMacroArgSpec().SetShort(0),
                                   CMacroArgSpec().SetLong(kAddAfterCurrent)));
    const auto item = RequireObject(added);
    const std::u16string name = u"History" + std::u16string(1, static_cast<char16_t>(u'0' + number));
    RequireMember(PutPropertyByName(*item, u"CommandType", CMacroArgSpec().SetLong(1)));
    RequireMember(PutPropertyByName(*item, u"Name", CMacroArgSpec().SetWide(name.c_str())));
    RequireMember(PutPropertyByName(*item, u"Message", CMacroArgSpec().SetWide(help.c_str())));
}

int32_t NonNegative(int32_t value) { return std::max(value, 0); }

// Takes the sum in 64 bits and limits it to the 32-bit range, so extreme window values stop at the
// edge instead of wrapping to the opposite side.
int32_t ClampedPosition(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsSchoolEdition() {
    CMacroValue edition;
    CallProcedure(u"GETMYPROCESS", &edition);
    return kelto::Dereferenced(edition).ToLong() > 1;
}

void PopUp(CDispatchPart& bar, int32_t flags, int32_t button, int32_t x, int32_t y) {
    RequireMember(CallMethodByName(*RequireObjectProperty(bar, u"Menus"), u"TrackPopup", nullptr,
                                   CMacroArgSpec().SetLong(flags), CMacroArgSpec().SetLong(button),
                                   CMacroArgSpec().SetLong(x), CMacroArgSpec().SetLong(y)));
}

}  // namespace

// A menubar of another kind is left unchanged, without an error.
void AddFileHistoryItems(CDispatchPart& bar) {
    if (ReadLongMember(bar, u"Kind") != kPopupMenubarKind) return;
    const auto items = RequireObjectProperty(bar, u"Menus");
    // Items are added after the current one, so the last item is made current first; otherwise the
    // history would start wherever Current happened to stand.
    RequireMember(PutPropertyByName(*items, u"Current", CMacroArgSpec().SetLong(ReadLongMember(*items, u"Count"))));
    CMacroValue history;
    CallProcedure(u"GETREGFILEHISTORY", &history);
    // Without a first path there is nothing to add, and the help text need not be fetched.
    if (HistoryPath(KeyedElement(history, u"Path1")).empty()) return;
    const std::u16string help = OpenCommandHelp();
    for (int32_t number = 1; number <= kHistoryItems; ++number) {
        const std::u16string key = u"Path" + std::u16string(1, static_cast<char16_t>(u'0' + number));
        const CMacroValue* entry = KeyedElement(history, key.c_str());
        const std::u16string path = HistoryPath(entry);
        // Stops at the first gap: with Path1, Path2 and Path4 present, only two items are added.
        // Past this test entry cannot be null, because a null entry has an empty path.
        if (path.empty()) return;
        AddHistoryItem(*items, number, HistoryText(kelto::Dereferenced(*entry), path), help);
    }
}

void TrackPopupCtrl(int32_t which) {
    const char16_t* name = which == 1 ? kCtrlGMenu : kCtrlJMenu;
    // Returns before the menubar is looked up or loaded, so this edition check leaves nothing
    // behind.
    if (which == 1 && IsSchoolEdition()) return;
    const auto menuBars = RequireGlobal(u"MenuBars");
    if (!MenubarExists(*menuBars, name)) LoadShortcutMenu(name);
    const auto window = RequireGlobal(u"Window");
    const auto application = RequireGlobal(u"Application");
    // Negative origins count as 0, here and for the three values below; the client width and
    // height are taken as they are.
    const int64_t left = NonNegative(ReadLongMember(*window, u"Left"));
    const int64_t top = NonNegative(ReadLongMember(*window, u"Top"));
    const int64_t clientLeft = NonNegative(ReadLongMember(*application, u"ClientLeft"));
    const int64_t clientTop = NonNegative(ReadLongMember(*application, u"ClientTop"));
    const int64_t clientWidth = ReadLongMember(*application, u"ClientWidth");
    const int64_t clientHeight = ReadLongMember(*application, u"ClientHeight");
    // A quarter across and a fifth down the client area: with ClientWidth 800, ClientLeft 10 and
    // Left 100, x is 200 + 10 + 100 = 310.
    const int32_t x = ClampedPosition(clientWidth / 4 + clientLeft + left);
    const int32_t y = ClampedPosition(clientTop + clientHeight / 5 + top);
    PopUp(*MenubarNamed(*menuBars, name), 7, 3, x, y);
}

void ShowStationaryMenu(int32_t x, int32_t y) {
    const auto menuBars = RequireGlobal(u"MenuBars");
    // The menubar is not deleted after it was shown, so one from an earlier call may still exist.
    // Removing it first frees the name for Add and lets the history be read afresh.
    if (MenubarExists(*menuBars, kResidentMenu)) CallPlainMethod(*MenubarNamed(*menuBars, kResidentMenu), u"Delete");
    // Lives until the function returns, so its scope covers both the building of the menu and
    // PopUp.
    const GrayoutOffWhileShown grayoutOff;
    CMacroValue added;
    RequireMember(CallMethodByName(*menuBars, u"Add", &added, CMacroArgSpec().SetWide(kResidentMenu),
                                   CMacroArgSpec().SetLong(kPopupMenubarKind)));
    const auto bar = RequireObject(added);
    const auto items = RequireObjectProperty(*bar, u"Menus");
    RequireMember(CallMethodByName(*items, u"AddItem", nullptr, CMacroArgSpec().SetWide(u"新規作成(&N)"),
                                   CMacroArgSpec().SetWide(u"AAA"), CMacroArgSpec().SetShort(0),
                                   CMacroArgSpec().SetLong(kAddAfterCurrent)));
    RequireMember(CallMethodByName(*items, u"AddItem", nullptr, CMacroArgSpec().SetWide(u"開く(&O)..."),
                                   CMacroArgSpec().SetWide(u"AAB"), CMacroArgSpec().SetShort(0),
                                   CMacroArgSpec().SetLong(kAddAfterCurrent)));
    RequireMember(CallMethodByName(*items, u"AddSeparator", nullptr, CMacroArgSpec().SetLong(kAddAfterCurrent)));
    AddFileHistoryItems(*bar);
    // Still three items means that no history was added, and the separator in third place would
    // end the menu with nothing below it.
    if (ReadLongMember(*items, u"Count") == kResidentFixedItems) {
        CMacroValue separator;
        CallDefaultMember(*items, separator, CMacroArgSpec().SetLong(kResidentFixedItems));
        CallPlainMethod(*RequireObject(separator), u"Delete");
    }
    // Has to follow every change to the items, because the height comes from the row count. Five
    // rows of height 20 make 5 * 20 + 6 = 106, so a y of 900 becomes 794 and the menu ends at the
    // requested point.
    AdjustPopupTop(*bar, y);
    PopUp(*bar, 1, 2, x, y);
}

void TrackPopupCtrlProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    TrackPopupCtrl(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}

}  // namespace klib
