/*
 * Answers the host's file dialogs with a pop-up menu, kept as a menu bar in the host's MenuBars
 * under a fixed name. Both procedures end in GetPopupMenu, which looks the kind up in a constant
 * table and then takes one of two routes: an item menu is built from its list of entries when the
 * bar is missing, a folder menu is built or refreshed. The bar is fetched from MenuBars by name at
 * the end, so a new bar and a reused one come back the same way. No state is kept here; the
 * presence of the name in MenuBars tells whether a bar was built.
 */
#include "library/file/file_dialog_menus.h"

#include <span>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/external_converters.h"
#include "library/file/file_dialog_menu_items.h"
#include "library/file/folder_menus.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;
namespace items = file_dialog_item;

// Has to stay a kind listed in kPopupKinds, or FilerGetPopupMenuBarObjectProcedure would answer
// with an empty value.
constexpr int32_t kFileViewKind = 1;

// One entry of an item menu: an item, a separator, the viewer (its caption by edition) or the
// sub-menu of the other word processors' loaders.
enum class Entry { kItem, kSeparator, kViewer, kOther };
struct MenuEntry {
    // Selects the branch in BuildItemMenu. A new enumerator needs a case there, since the switch
    // has no default and would add nothing for it.
    Entry entry;
    // Set for kItem alone; BuildItemMenu dereferences it in that case without a null test.
    const FileDialogMenuItem* item = nullptr;
};

// Stores the address of the item, so the argument must outlive the tables; a temporary would leave
// a dangling pointer.
constexpr MenuEntry ItemEntry(const FileDialogMenuItem& menuItem) { return {Entry::kItem, &menuItem}; }
constexpr MenuEntry kSeparator{Entry::kSeparator};
constexpr MenuEntry kViewer{Entry::kViewer};
constexpr MenuEntry kOther{Entry::kOther};

// The entries of each table are added to the menu one by one in the order written here.
const MenuEntry kFileView[] = {ItemEntry(items::kRemove), ItemEntry(items::kRename), kSeparator, kViewer};
const MenuEntry kMenuNormal[] = {ItemEntry(items::kRemove), ItemEntry(items::kRename), kSeparator, ItemEntry(items::kFindFile)};
const MenuEntry kFileViewPicture[] = {ItemEntry(items::kRemove), ItemEntry(items::kRename),   kSeparator,          ItemEntry(items::kShellExec),
                                      kViewer,             ItemEntry(items::kProperty), ItemEntry(items::kFindFile)};
const MenuEntry kMenuOpen[] = {ItemEntry(items::kRemove), ItemEntry(items::kRename), kSeparator, kOther, ItemEntry(items::kFindFile)};
const MenuEntry kFileViewRemove[] = {ItemEntry(items::kRemove)};

// One pop-up menu. Whether `entries` is empty decides between the item route and the folder route
// in GetPopupMenu; `list` is read on the folder route alone.
struct PopupKind {
    int32_t kind;
    // The key of the bar in MenuBars, used for the existence test, for building an item menu and
    // for the final fetch.
    const char16_t* barName;
    std::span<const MenuEntry> entries;  // empty for the folder menus
    FolderList list = FolderList::kFolders;
};

// The kinds have gaps (3 is followed by 11), so the table is searched and not indexed. For example
// kind 12 gives "URLFdlgFolder" with no entries and the list kUrls, which leads to the folder
// route.
const PopupKind kPopupKinds[] = {
    {1, u"FdlgFileView", kFileView},
    {2, u"FdlgFolder", {}, FolderList::kFolders},
    {3, u"FdlgMenuNormal", kMenuNormal},
    {11, u"FdlgFileViewPicture", kFileViewPicture},
    {12, u"URLFdlgFolder", {}, FolderList::kUrls},
    {13, u"FdlgMenuOpen", kMenuOpen},
    {21, u"FdlgFileViewRemove", kFileViewRemove},
};

// Points into the constant table, so the result stays valid; null for a kind without a row, such
// as 4.
const PopupKind* FindKind(int32_t kind) {
    for (const PopupKind& popup : kPopupKinds) {
        if (popup.kind == kind) return &popup;
    }
    return nullptr;
}

// The elements of the converter array, as the runtime's "Size" counts them.
bool HasMoreThanOneElement(const CMacroValue& converters) {
    // The type is tested before the array pointer is used; a value that is no array counts as
    // having no converters.
    const CMacroValue& array = kelto::Dereferenced(converters);
    return array.GetType() == kelto::macro_type::kArray && array.GetArray() && array.GetArray()->Count() > 1;
}

// The sub-menu of the other word processors' loaders: enabled and filled only when more than
// one converter is listed. A host error here is reported and the menu goes on.
void AddOtherLoaders(kelto::CDispatchPart& menus) {
    constexpr char16_t kCaption[] = u"他社読込(&L)";
    try {
        CMacroValue added;
        // The host's menus take only position 0 (the current item) for a new sub-menu.
        RequireMember(CallMethodByName(menus, u"AddMenu", &added, CMacroArgSpec().SetWide(kCaption),
                                       CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(menu_add::kAfterCurrent)));
        const DispatchPtr other = ObjectOf(added);
        // Tested before the first use of `other`, because the lines below dereference it.
        RequireMember(static_cast<bool>(other));
        RequireMember(PutPropertyByName(*other, u"Name", CMacroArgSpec().SetWide(u"Other")));
        RequireMember(
            PutPropertyByName(*other, u"Message", CMacroArgSpec().SetWide(u"他社ﾜｰﾌﾟﾛ文書ﾌｧｲﾙを読み込みます。")));
        CMacroValue converters;
        GetExtConverterArray(converters);
        // With no converter or just one, the sub-menu stays in the menu with its name and message
        // but is neither enabled nor filled.
        if (!HasMoreThanOneElement(converters)) return;
        // A host whose menus have no Enabled shows the sub-menu as it is.
        static_cast<void>(PutPropertyByName(*other, u"Enabled", CMacroArgSpec().SetBool(1)));
        CallProcedure(u"FILERSETEXTCONVERTTOMENU", nullptr, CMacroArgSpec().SetObject(other.Get()),
                      CMacroArgSpec().SetValueRef(&converters));
    } catch (const kelto::CMacroException& error) {
        // Not-implemented goes on to the caller. Any other macro error is cleared here, so
        // BuildItemMenu can still add the entries that follow, such as the find item in kMenuOpen.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
    }
}

// Adds the bar under its name, takes the bar's Menus and appends the entries to them. Call it only
// when the name is not yet in MenuBars; GetPopupMenu tests that first.
void BuildItemMenu(kelto::CDispatchPart& menuBars, const PopupKind& popup) {
    CMacroValue bar;
    RequireMember(CallMethodByName(menuBars, u"Add", &bar, CMacroArgSpec().SetWide(popup.barName),
                                   CMacroArgSpec().SetLong(kPopupMenuBarKind)));
    const DispatchPtr barObject = ObjectOf(bar);
    RequireMember(static_cast<bool>(barObject));
    CMacroValue menusValue;
    ReadMember(*barObject, u"Menus", menusValue);
    const DispatchPtr menus = ObjectOf(menusValue);
    RequireMember(static_cast<bool>(menus));
    for (const MenuEntry& entry : popup.entries) {
        switch (entry.entry) {
            // The answer of the call is dropped, so it has no influence on the entries that
            // follow.
            case Entry::kItem: static_cast<void>(AddFileDialogMenuItem(*menus, *entry.item, menu_add::kAfterCurrent)); break;
            case Entry::kViewer: static_cast<void>(AddFileDialogMenuItem(*menus, ViewerMenuItem(), menu_add::kAfterCurrent)); break;
            case Entry::kSeparator: AddMenuSeparator(*menus, menu_add::kAfterCurrent); break;
            case Entry::kOther: AddOtherLoaders(*menus); break;
        }
    }
}

void GetPopupMenu(int32_t kind, CMacroValue& result) {
    result.Clear();
    const PopupKind* popup = FindKind(kind);
    // Leaves before MenuBars is touched; the result was cleared above, so an unlisted kind answers
    // with an empty value.
    if (!popup) return;
    const DispatchPtr menuBars = RequiredGlobal(u"MenuBars");
    const bool exists = MenuBarExists(*menuBars, popup->barName);
    // A folder menu that exists is refreshed on each request, as its list may have changed. An
    // existing item menu is left as it is.
    if (popup->entries.empty()) {
        if (exists) {
            RefreshFolderPopup(*menuBars, popup->list);
        } else {
            BuildFolderPopup(*menuBars, popup->list);
        }
    } else if (!exists) {
        BuildItemMenu(*menuBars, *popup);
    }
    // The default member of MenuBars, given the name, yields the bar for both routes.
    CallDefaultMember(*menuBars, result, CMacroArgSpec().SetWide(popup->barName));
}

}  // namespace

void FilerGetPopupMenuProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // The argument may be a reference to a variable, so it is followed before the number is read.
    GetPopupMenu(kelto::Dereferenced(*args.GetItem(0)).ToLong(), result);
}

void FilerGetPopupMenuBarObjectProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    GetPopupMenu(kFileViewKind, result);
}

}  // namespace klib
