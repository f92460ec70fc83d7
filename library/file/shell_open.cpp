/*
 * Splits the path into a folder and a file name, turns the folder into a local path and hands both
 * to the platform's open call. The platform's answer is then folded into the few result codes that
 * the macro procedure returns.
 */
#include "library/file/shell_open.h"

#include <optional>
#include <string>

#include "library/file/path_split.h"
#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"
#include "platform/win/shell_execute.h"

namespace klib {
namespace {

int32_t ResultOfShellAnswer(int answer) {
    namespace shell = plat::win::shell_result;
    // The shell reports success as a value above 32, so an answer of 42 becomes 0.
    if (answer > 32) return 0;
    switch (answer) {
    case shell::kOutOfMemory:
    case 8:
        return -1;
    case shell::kFileNotFound:
        return -2;
    case shell::kPathNotFound:
        return -3;
    case shell::kNoAssociation:
        return -4;
    default:
        return -255;
    }
}

}  // namespace

int32_t ShellOpenFile(std::u16string_view path) {
    const FolderAndFile split = SplitFolderAndFile(path);
    std::string folder;
    if (!split.folder.empty()) {
        const std::optional<std::string> local = LocalPathOfName(split.folder);
        // A folder without a local path gives the same -3 as the shell's own path-not-found, and
        // the shell is not called.
        if (!local) return ResultOfShellAnswer(plat::win::shell_result::kPathNotFound);
        folder = *local;
    }
    return ResultOfShellAnswer(plat::win::ShellExecuteOpen(folder, plat::Utf16ToUtf8(split.file)));
}

void ShellExecuteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(ShellOpenFile(TextOf(*args.GetItem(0))));
}

}  // namespace klib
