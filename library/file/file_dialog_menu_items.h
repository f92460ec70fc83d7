#pragma once
// The items of the file dialogs' pop-up menus: each item's name, caption, status-bar message
// and the element of the system project whose macros it runs, and the adding of one to a menu.

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

// The kind of menu bar the pop-up menus are (MenuBars.Add), and where an add puts its entry:
// after the current entry (which it becomes) or before it.
inline constexpr int32_t kPopupMenuBarKind = 2;
namespace menu_add {
inline constexpr int32_t kAfterCurrent = 1;
inline constexpr int32_t kBeforeCurrent = 2;
}  // namespace menu_add

struct FileDialogMenuItem {
    std::u16string_view name;
    std::u16string_view caption;
    std::u16string_view message;
    const char16_t* macroElement;
};

namespace file_dialog_item {
extern const FileDialogMenuItem kRemove;
extern const FileDialogMenuItem kRename;
extern const FileDialogMenuItem kShellExec;
extern const FileDialogMenuItem kProperty;
extern const FileDialogMenuItem kFindFile;
extern const FileDialogMenuItem kRegist;
extern const FileDialogMenuItem kEdit;
}  // namespace file_dialog_item
// The viewer item: its caption in half-width letters in the school editions.
const FileDialogMenuItem& ViewerMenuItem();

// AddItem(caption, "", 0, mode) on the menus; the new item takes its name and message and reads
// its macros from the element. The new item, never null (a host without these members raises
// the member-not-found error).
plat::ComPtr<kelto::CDispatchPart> AddFileDialogMenuItem(kelto::CDispatchPart& menus, const FileDialogMenuItem& item,
                                                         int32_t mode);

// AddSeparator(mode) on the menus.
void AddMenuSeparator(kelto::CDispatchPart& menus, int32_t mode);
// MenuBars.IsExisted(name).
bool MenuBarExists(kelto::CDispatchPart& menuBars, const char16_t* name);

}  // namespace klib
