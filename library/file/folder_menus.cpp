/*
 * Keeps the folder menus in the host's MenuBars in step with the registered folder lists.
 * BuildFolderPopup fills a menu from its list and remembers the list's stamp; RefreshFolderPopup
 * compares that with the stored stamp and rebuilds on a difference. It deletes the existing bar by
 * name, so the menu has to be built before it is refreshed. RegisterFolder writes the list,
 * changes this process's menu in place and then renews the stored and the remembered stamp
 * together, so that other processes see a difference and this one does not.
 */
#include "library/file/folder_menus.h"

#include <string_view>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/file_dialog_menu_items.h"
#include "library/file/macro_value_reading.h"
#include "library/file/menu_file_title.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/element_macros.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kFolderCaptionWidth = 300;
constexpr int32_t kFolderCommandType = -1;
constexpr int32_t kUrlPathType = 3;
constexpr int32_t kInformationButtons = 1;
constexpr int32_t kRegisterQuestionButtons = 1;
constexpr int32_t kRegisterConfirmed = 5;

namespace folder_message {
constexpr int32_t kFull = 0x1030802;
constexpr int32_t kConfirm = 0x1030803;
constexpr int32_t kNoFolder = 0x1030804;
}  // namespace folder_message

DispatchPtr BarNamed(kelto::CDispatchPart& menuBars, const char16_t* name) {
    CMacroValue bar;
    CallDefaultMember(menuBars, bar, CMacroArgSpec().SetWide(name));
    const DispatchPtr found = ObjectOf(bar);
    // The callers dereference the result without a check, so a null must not get past this line.
    RequireMember(static_cast<bool>(found));
    return found;
}

DispatchPtr MenusOf(kelto::CDispatchPart& owner) {
    CMacroValue menus;
    ReadMember(owner, u"Menus", menus);
    const DispatchPtr found = ObjectOf(menus);
    RequireMember(static_cast<bool>(found));
    return found;
}

// Sets the item that the modes kBeforeCurrent and kAfterCurrent of a following addition refer to.
void PutCurrent(kelto::CDispatchPart& menus, int32_t position) {
    RequireMember(PutPropertyByName(menus, u"Current", CMacroArgSpec().SetLong(position)));
}

// The first item whose command is the path (ignoring case); null when none is.
DispatchPtr FolderItem(kelto::CDispatchPart& menus, std::u16string_view path) {
    const int32_t count = ReadLongMember(menus, u"Count");
    for (int32_t position = 1; position <= count; ++position) {
        CMacroValue value;
        CallDefaultMember(menus, value, CMacroArgSpec().SetLong(position));
        const DispatchPtr item = ObjectOf(value);
        CMacroValue command;
        // An item whose `Command` cannot be read is passed over and does not end the search.
        if (item && GetPropertyByName(*item, u"Command", command) &&
            plat::EqualsNoCaseAscii(std::u16string_view(TextOf(command)), path)) {
            return item;
        }
    }
    return nullptr;
}

bool IsUrlPath(const std::u16string& path) {
    const DispatchPtr utility = GetDocumentUtility();
    CMacroValue type;
    // A missing utility or a failed call also answers false, and RegisterFolder then shows the
    // same message as for a path of another type.
    return utility && CallMethodByName(*utility, u"CheckPathType", &type, CMacroArgSpec().SetWide(path.c_str())) &&
           kelto::Dereferenced(type).ToLong() == kUrlPathType;
}

void ShowFolderMessage(int32_t code) { static_cast<void>(ShowErrorByCode(code, nullptr, kInformationButtons, 0)); }

bool ConfirmRegistration(const std::u16string& path) {
    CMacroValue placeholders;
    placeholders.MakeArray();
    // The question shows the path fitted to the caption width; the registration itself goes on
    // with the full path.
    SetTextValue(placeholders.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"FOLDER")}),
                 FitMenuText(path, fit_mode::kQuotedPath, kFolderCaptionWidth, false));
    return ShowQueryByCode(folder_message::kConfirm, &placeholders, kRegisterQuestionButtons, 0) == kRegisterConfirmed;
}

// This process's menu of the list brought in line with a registration of `path`.
void PutFirstInMenu(FolderList list, const std::u16string& path, bool wasListed) {
    const DispatchPtr menuBars = RequiredGlobal(u"MenuBars");
    // A menu not built yet is built from the list when it is first asked for.
    if (!MenuBarExists(*menuBars, FolderMenuBarName(list))) return;
    const DispatchPtr menus = MenusOf(*BarNamed(*menuBars, FolderMenuBarName(list)));
    if (wasListed) {
        // The old item goes before the new one is added: both have the same command, and
        // FolderItem could not tell them apart afterwards.
        if (const DispatchPtr old = FolderItem(*menus, path)) CallPlainMethod(*old, u"Delete");
    }
    PutCurrent(*menus, 1);
    // Two items are "Regist" and "Edit" alone, as BuildFolderPopup leaves them for an empty list,
    // so the separator is still to be added. With one folder the menu has four items, and three
    // once that folder's item is deleted, the separator being among them.
    if (ReadLongMember(*menus, u"Count") == 2) {
        AddMenuSeparator(*menus, menu_add::kBeforeCurrent);
        // The position is set again so that the folder lands above the new separator.
        PutCurrent(*menus, 1);
    }
    AddFolderMenuItem(*menus, path, menu_add::kBeforeCurrent);
}

}  // namespace

const char16_t* FolderMenuBarName(FolderList list) {
    return list == FolderList::kUrls ? u"URLFdlgFolder" : u"FdlgFolder";
}

void AddFolderMenuItem(kelto::CDispatchPart& menus, const std::u16string& path, int32_t mode) {
    const std::u16string caption = FitMenuText(path, fit_mode::kPathComponents, kFolderCaptionWidth, false);
    CMacroValue added;
    RequireMember(CallMethodByName(menus, u"AddItem", &added, CMacroArgSpec().SetWide(caption.c_str()),
                                   CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetLong(0),
                                   CMacroArgSpec().SetLong(mode)));
    const DispatchPtr item = ObjectOf(added);
    RequireMember(static_cast<bool>(item));
    RequireMember(PutPropertyByName(*item, u"CommandType", CMacroArgSpec().SetLong(kFolderCommandType)));
    // The command holds the full path because the caption may be shortened; FolderItem finds the
    // item by it.
    RequireMember(PutPropertyByName(*item, u"Command", CMacroArgSpec().SetWide(path.c_str())));
    RequireMember(PutPropertyByName(*item, u"Message", CMacroArgSpec().SetWide(u" ")));
    LoadElementMacros(*item, u"Ffset");
}

void BuildFolderPopup(kelto::CDispatchPart& menuBars, FolderList list) {
    const char16_t* name = FolderMenuBarName(list);
    if (MenuBarExists(menuBars, name)) return;
    CMacroValue values;
    ReadListOf(list, values);
    // Remembering the stamp here lets the next RefreshFolderPopup leave the new menu alone until
    // the list changes.
    RememberedListStamp(list) = CurrentListStamp(list);
    CMacroValue bar;
    RequireMember(CallMethodByName(menuBars, u"Add", &bar, CMacroArgSpec().SetWide(name),
                                   CMacroArgSpec().SetLong(kPopupMenuBarKind)));
    const DispatchPtr barObject = ObjectOf(bar);
    RequireMember(static_cast<bool>(barObject));
    const DispatchPtr menus = MenusOf(*barObject);
    const int32_t count = FolderEntryCount(values);
    for (int32_t number = 1; number <= count; ++number) {
        // FolderEntryCount has found every number up to `count`, so the element is dereferenced
        // without a check.
        const CMacroValue* entry = KeyedElement(values, FolderEntryName(number).c_str());
        AddFolderMenuItem(*menus, TextOf(*entry), menu_add::kAfterCurrent);
    }
    // An empty list gets no separator; PutFirstInMenu recognises such a menu by its two items.
    if (count > 0) AddMenuSeparator(*menus, menu_add::kAfterCurrent);
    static_cast<void>(AddFileDialogMenuItem(*menus, file_dialog_item::kRegist, menu_add::kAfterCurrent));
    static_cast<void>(AddFileDialogMenuItem(*menus, file_dialog_item::kEdit, menu_add::kAfterCurrent));
}

void RefreshFolderPopup(kelto::CDispatchPart& menuBars, FolderList list) {
    const int32_t stamp = CurrentListStamp(list);
    if (stamp == RememberedListStamp(list)) return;
    RememberedListStamp(list) = stamp;
    // BuildFolderPopup returns at once while a bar of this name exists, so the old bar must be
    // deleted first.
    CallPlainMethod(*BarNamed(menuBars, FolderMenuBarName(list)), u"Delete");
    BuildFolderPopup(menuBars, list);
}

void RegisterFolder(FolderList list, kelto::CDispatchPart& fileView) {
    std::u16string path = ReadTextMember(fileView, u"Path");
    if (path.empty()) {
        ShowFolderMessage(folder_message::kNoFolder);
        return;
    }
    if (list == FolderList::kUrls) {
        if (!IsUrlPath(path)) {
            ShowFolderMessage(folder_message::kNoFolder);
            return;
        }
        // Done after the type check, which sees the path as the view gave it. The list then holds
        // one spelling: "a\b" and "a/b" both become "a/b", and InsertFolderEntry can recognise
        // them as equal.
        for (char16_t& unit : path) {
            if (unit == u'\\') unit = u'/';
        }
    }
    CMacroValue values;
    ReadListOf(list, values);
    const int32_t count = FolderEntryCount(values);
    // With a capacity of 20, a list of 19 entries passes and one of 20 does not. The test comes
    // before the search for an equal entry, so it applies to a folder already listed too.
    if (FolderCapacity(values) <= count) {
        ShowFolderMessage(folder_message::kFull);
        return;
    }
    // No entry has been changed up to here, so any other answer leaves the entries, the menu and
    // the stamps as they were.
    if (!ConfirmRegistration(path)) return;
    const bool wasListed = InsertFolderEntry(values, path, count);
    const std::u16string key(FolderListKey(list));
    // The key is deleted first, which loses nothing: `values` is the whole list with its other
    // values, for the URL list also both stamps.
    CallProcedure(u"FILERSETREGISTRY", nullptr, CMacroArgSpec().SetWide(key.c_str()),
                  CMacroArgSpec().SetValueRef(&values), CMacroArgSpec().SetBool(1));
    PutFirstInMenu(list, path, wasListed);
    // Comes after the list is written, because for the URL list `values` still carries the stamps
    // read earlier and would overwrite the new one. It also means that a process that sees the new
    // stamp finds the new entries.
    MarkFolderListModified(list, true);
}

void KeltoRegistFolderProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const DispatchPtr dialog = ObjectOf(*args.GetItem(0));
    if (!dialog) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    const std::u16string name = ReadTextMember(*dialog, u"Name");
    // The bare name "HtUR" has only 4 characters and does not count, while "HtUR1" does. "HtUR" is
    // searched with its exact case, "FileH01" compared without regard to it.
    const bool internet = name.size() > 4 && (name.find(u"HtUR") != std::u16string::npos ||
                                              plat::EqualsNoCaseAscii(std::u16string_view(name), std::u16string_view(u"FileH01")));
    CMacroValue view;
    RequireMember(GetPropertyByName(*dialog, u"Controls", view, CMacroArgSpec().SetWide(u"FileView")));
    const DispatchPtr fileView = ObjectOf(view);
    RequireMember(static_cast<bool>(fileView));
    RegisterFolder(internet ? FolderList::kUrls : FolderList::kFolders, *fileView);
    result.SetLong(0);
}

}  // namespace klib
