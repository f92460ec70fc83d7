#pragma once
// The two registered folder lists of the file dialogs, kept in the registry so that every
// dialog and every running copy sees the same: the folders ("\Common\FileList") and the internet
// folders ("\Common\URLFileList"), each "FolderCount" (the most entries) and "Folder1",
// "Folder2" ... newest first. The URL key also holds the change stamps of both lists, tick
// counts of the last change ("FolderListTime", "URLFolderListTime"); each process remembers the
// stamp from which it last built each folder menu.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

enum class FolderList : int32_t { kFolders = 1, kUrls = 2 };

inline constexpr std::u16string_view kFolderListKey = u"\\Common\\FileList";
inline constexpr std::u16string_view kUrlFolderListKey = u"\\Common\\URLFileList";

std::u16string_view FolderListKey(FolderList list);

// The list's values (an empty array when the registry answers none) with their defaults: a
// missing "FolderCount" 20, and in the URL list a missing stamp the current tick count; what
// was added is written back (the key deleted first).
void ReadFolderList(kelto::CMacroValue& values);
void ReadUrlFolderList(kelto::CMacroValue& values);
void ReadListOf(FolderList list, kelto::CMacroValue& values);

// The list's stamp as the URL list holds it now.
int32_t CurrentListStamp(FolderList list);
// The stamp from which this process last built the list's menu; -1 at first.
int32_t& RememberedListStamp(FolderList list);
// Sets the list's stamp to the current tick count in the URL key; with `updateRemembered` this
// process's remembered stamp too, so that it does not rebuild a menu it brought up to date.
void MarkFolderListModified(FolderList list, bool updateRemembered);

// The most entries the list may hold: its "FolderCount" (the default 20 when the value is no
// number).
int32_t FolderCapacity(const kelto::CMacroValue& values);
// The entries "Folder1" ... up to the first number without a text value.
int32_t FolderEntryCount(const kelto::CMacroValue& values);
// The entry's name: "Folder" and the number in decimal.
std::u16string FolderEntryName(int32_t number);
// Puts `path` first among the `count` entries; an entry equal to it (ignoring case) is taken
// out first, and then the answer is true.
bool InsertFolderEntry(kelto::CMacroValue& values, const std::u16string& path, int32_t count);

// FILERSETFOLDERMENUMODIFIED(), FILERSETURLFOLDERMENUMODIFIED(): the list's stamp renewed, the
// remembered one kept, so that the next request of its menu rebuilds it in every process.
void FilerSetFolderMenuModifiedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerSetUrlFolderMenuModifiedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
