#pragma once
// The file dialogs' folder menus: one item per registered folder (its path shortened to 300
// pixels, the full path its command), a separator, "Regist" and "Edit"; built from the folder
// list on first use and rebuilt when the list's stamp has changed. The registration of the
// folder a dialog's file view shows puts it first in the list and in this process's menu.

#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/folder_lists.h"

namespace klib {

// The menu bar names: "FdlgFolder" for the folders, "URLFdlgFolder" for the internet folders.
const char16_t* FolderMenuBarName(FolderList list);
// Builds the list's menu bar when the host's MenuBars has none of that name.
void BuildFolderPopup(kelto::CDispatchPart& menuBars, FolderList list);
// Rebuilds the list's menu bar when the list's stamp differs from the remembered one.
void RefreshFolderPopup(kelto::CDispatchPart& menuBars, FolderList list);
// The folder's item added at `mode` (1 after the current item, 2 before it).
void AddFolderMenuItem(kelto::CDispatchPart& menus, const std::u16string& path, int32_t mode);

// Registers the folder of the file view (its `Path`) in the list: messages 0x1030804 for no
// path (or no URL for the internet list), 0x1030802 for a full list, and the question 0x1030803
// that must be answered 5.
void RegisterFolder(FolderList list, kelto::CDispatchPart& fileView);

// KELTO_REGISTFOLDER(file dialog): RegisterFolder with the dialog's control "FileView", in the
// internet list for a dialog whose name (longer than 4) holds "HtUR" or is "FileH01"; 0.
void KeltoRegistFolderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
