/*
 * Mirrors a registry key and its subkeys as one nested macro array, and builds the parts menus in
 * the host on demand. A table of defaults is turned into the same nested shape, so one write
 * stores it whole. That happens only when the first read reports a host error, and the answer then
 * comes from a second read. The menus live in the host's MenuBars under the requested name, so a
 * later call finds them there instead of building them again.
 */
#include "library/format/dialogs/parts_settings.h"

#include <string>
#include <string_view>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/nested_settings_keys.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr std::u16string_view kPartsKey = u"\\Common\\VLParts";
constexpr int32_t kPopupMenubarType = 2;
constexpr int32_t kHistoryPaths = 9;

// One default value: the subkeys it lies in ("" the key itself, "\File\History" two levels),
// its name, and a number or (when text is given) a string.
struct PartsDefault {
    // Each level starts with its own backslash. SubkeyArray depends on this when it cuts the path
    // into levels.
    std::u16string_view subkeys;
    std::u16string_view name;
    int32_t number;
    // Null selects `number`. An empty but non-null text still counts as text, so CurrentPath is
    // stored as an empty string and not as 0.
    const char16_t* text;
};

constexpr PartsDefault kPartsDefaults[] = {
    {u"", u"DisplayMethod", 1, nullptr},
    {u"", u"PositionX", 0, nullptr},
    {u"", u"PositionY", 0, nullptr},
    {u"\\File", u"CurrentPath", 0, u""},
    {u"\\File\\History", u"Visible", 1, nullptr},
    {u"\\File\\History", u"Count", 5, nullptr},
    {u"\\Filer", u"DisplayMethod", 2, nullptr},
    {u"\\Filer", u"DirectoryListRatio", 30, nullptr},
    {u"\\Filer", u"NameListRatio", 24, nullptr},
    {u"\\Filer", u"SizeListRatio", 15, nullptr},
    {u"\\Filer", u"TimeListRatio", 18, nullptr},
    {u"\\Filer", u"TitleListRatio", 24, nullptr},
    {u"\\Filer", u"VisibleFolderTree", 0, nullptr},
    {u"\\Filer", u"SortTarget", 0, u"更新日時"},
    {u"\\Filer", u"SortOrder", 2, nullptr},
};

// The array of the subkeys' path inside `values`, made as needed.
CMacroValue& SubkeyArray(CMacroValue& values, std::u16string_view subkeys) {
    // Starts at the root, which must already be an array, and steps one level down per pass. An
    // empty path leaves the root itself as the answer.
    CMacroValue* at = &values;
    while (!subkeys.empty()) {
        // The search starts at 1 to skip the level's own leading backslash. "\File\History" is cut
        // into "\File" and the rest "\History", and on the next pass nothing is found and the
        // whole rest is the last element. The backslash stays in the key, which is how a subkey
        // differs from a plain value name.
        const size_t next = subkeys.find(u'\\', 1);
        const std::u16string element(subkeys.substr(0, next));
        subkeys = next == std::u16string_view::npos ? std::u16string_view() : subkeys.substr(next);
        CMacroValue& slot = at->GetArray()->Slot(MacroArray::Key{element});
        // An array already there is kept, so Visible and Count end up side by side in
        // "\File\History". Anything else in the slot is dropped for an empty array.
        if (slot.GetType() != kelto::macro_type::kArray) {
            slot.Clear();
            slot.MakeArray();
        }
        at = &slot;
    }
    return *at;
}

void PutDefault(CMacroValue& values, std::u16string_view subkeys, std::u16string_view name, int32_t number,
                const char16_t* text) {
    CMacroValue& slot = SubkeyArray(values, subkeys).GetArray()->Slot(MacroArray::Key{std::u16string(name)});
    slot.Clear();
    if (text) {
        SetTextValue(slot, text);
    } else {
        slot.SetLong(number);
    }
}

void PartsDefaults(CMacroValue& values) {
    // The root has to become an array before the first PutDefault, because SubkeyArray asks it for
    // its array without checking.
    values.MakeArray();
    for (const PartsDefault& entry : kPartsDefaults) PutDefault(values, entry.subkeys, entry.name, entry.number, entry.text);
    // Adds nine empty texts, numbered 1 to 9, to the history array that the table has already
    // begun.
    for (int32_t n = 1; n <= kHistoryPaths; ++n) PutDefault(values, u"\\File\\History", NumberedName(u"Path", n), 0, u"");
}

// One item of a parts shortcut menu.
struct PartsMenuItem {
    const char16_t* caption;
    const char16_t* code;
    const char16_t* name;
    const char16_t* guidance;
};

constexpr PartsMenuItem kFileItems[] = {
    {u"削除", u"ABD", u"Remove", u"選択されているファイルまたはディレクトリを削除します"},
    {u"リネーム", u"ABE", u"Rename", u"選択されているファイルまたはディレクトリ名を変更します"},
};
constexpr PartsMenuItem kTreeItem = {u"フォルダツリー表示", u"ABH", u"ShowTree", u"フォルダツリーの表示、非表示を設定します"};

void AddPartsItem(CDispatchPart& menus, const PartsMenuItem& entry) {
    CMacroValue item;
    // The call passes the caption and code. The name and guidance are set afterwards on the item
    // that AddItem hands back in `item`.
    RequireMember(CallMethodByName(menus, u"AddItem", &item, CMacroArgSpec().SetWide(entry.caption),
                                   CMacroArgSpec().SetWide(entry.code), CMacroArgSpec().SetLong(0),
                                   CMacroArgSpec().SetLong(1)));
    const plat::ComPtr<CDispatchPart> added = RequireObject(item);
    RequireMember(PutPropertyByName(*added, u"Name", CMacroArgSpec().SetWide(entry.name)));
    RequireMember(PutPropertyByName(*added, u"Message", CMacroArgSpec().SetWide(entry.guidance)));
}

void BuildPartsMenubar(CDispatchPart& menuBars, const std::u16string& name) {
    CMacroValue bar;
    RequireMember(CallMethodByName(menuBars, u"Add", &bar, CMacroArgSpec().SetWide(name.c_str()),
                                   CMacroArgSpec().SetLong(kPopupMenubarType)));
    const plat::ComPtr<CDispatchPart> menus = RequireObjectProperty(*RequireObject(bar), u"Menus");
    for (const PartsMenuItem& entry : kFileItems) AddPartsItem(*menus, entry);
    // Both menus share the file items, but only "PopupPartsMenu" goes on to the separator and the
    // folder tree item.
    if (name != u"PopupPartsMenu") return;
    RequireMember(CallMethodByName(*menus, u"AddSeparator", nullptr, CMacroArgSpec().SetLong(1)));
    AddPartsItem(*menus, kTreeItem);
}

}  // namespace

void GetRegistryPartsProcedure(kelto::CMacroArgs&, CMacroValue& result) { ReadNestedKey(kPartsKey, result); }

void SetRegistryPartsProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(1));
    // The name is tested before the value's type, so an array passed together with a name still
    // goes to WriteKeyText and does not replace the key.
    if (!name.empty()) {
        WriteKeyText(kPartsKey, name, value);
    } else if (value.GetType() == kelto::macro_type::kArray) {
        WriteNestedKey(kPartsKey, value);
    }
}

void InitPartsPropertyProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.Clear();
    // A read that completes ends the procedure here, so existing settings are never overwritten by
    // the defaults.
    if (RunReportingHostErrors([&] { ReadNestedKey(kPartsKey, result); })) return;
    CMacroValue defaults;
    PartsDefaults(defaults);
    WriteNestedKey(kPartsKey, defaults);
    // Drops whatever the failed read may have left in `result`. The second read is not wrapped, so
    // an error in it reaches the caller.
    result.Clear();
    ReadNestedKey(kPartsKey, result);
}

void GetPartsPopupMenubarProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    const plat::ComPtr<CDispatchPart> menuBars = RequiredGlobal(u"MenuBars");
    // Only these two names can be built here. Any other name goes straight to the lookup below.
    if (name == u"PopupPartsFView" || name == u"PopupPartsMenu") {
        CMacroValue exists;
        RequireMember(CallMethodByName(*menuBars, u"IsExisted", &exists, CMacroArgSpec().SetWide(name.c_str())));
        if (!kelto::Dereferenced(exists).ToBool()) BuildPartsMenubar(*menuBars, name);
    }
    // The same lookup serves a menubar just built and one found in the host.
    CallDefaultMember(*menuBars, result, CMacroArgSpec().SetWide(name.c_str()));
}

}  // namespace klib
