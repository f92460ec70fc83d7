#pragma once
// The folders of the maker's software, named by their role in the shared setup key
// "\COMMON\Setup\Folder" (read through the host's "Registry" VLRegGetString), and the user's home
// folder of the edition.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The shared setup key of the folders, under the maker's key.
inline constexpr char16_t kSetupFolderKey[] = u"\\COMMON\\Setup\\Folder";
// The role of the user's home folder in that key: "Vllib32UserKeltoZove" in the home edition,
// "Vllib32UserKeltoScl" in the school editions.
const char16_t* UserHomeFolderRole(int32_t edition);

// The string value of that name in the key of the path ("" the unnamed value); none when there
// is no such string (a read the host refuses is reported and counts as none).
std::optional<std::u16string> ReadRegistryString(std::u16string_view path, std::u16string_view name);

// The folder of that role followed by "\" ("/" after a local folder); none when the key has no
// such text (a read the host refuses is reported and counts as none).
std::optional<std::u16string> FindSetupFolder(std::u16string_view name);
// The folder of that role followed by "\", or the application's Path when there is none.
std::u16string SearchFolderPath(std::u16string_view name);
// The user's home folder, the role of the stored edition.
std::u16string UserHomeDirectory();
// The same folder only when the setup key names it: none instead of the program's folder, for
// callers that write files there.
std::optional<std::u16string> FindUserHomeDirectory();

// The program that serves the OLE class: the class's registered server, else the server the input
// method's settings file names ("GetProfile"), else empty.
std::u16string OleServerPath(std::u16string_view className);

// SEARCHFOLDERPATH(name) -> string, SEARCHFOLDERPATH2(name) -> string or empty,
// GETUSERHOMEDIRECTORY() -> string.
void SearchFolderPathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SearchFolderPath2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetUserHomeDirectoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SEARCHFILEPATH(class name) -> string; DIZEZ_REGSEARCHFOLDERPATH(name, path by reference) and
// DIZEZ_REGGETHOMEDIR(folder by reference): the folder put into the reference, always true.
void SearchFilePathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RegSearchFolderPathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RegGetHomeDirProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
