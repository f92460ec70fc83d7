/*
 * Turns a name into a local path and asks the file system whether a file or a folder stands there;
 * the procedures wrap these two tests for macros.
 */
#include "library/file/file_existence.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"

namespace klib {

bool FileExistsAsFile(std::u16string_view fileName) {
    const std::optional<std::string> local = LocalPathOfName(fileName);
    std::error_code error;
    // A name without a local path gives false before the disk is asked. The error_code form does
    // not throw on a file system error, which also reads as false.
    return local && std::filesystem::is_regular_file(*local, error);
}

bool FileExistsAsFolder(std::u16string_view fileName) {
    const std::optional<std::string> local = LocalPathOfName(fileName);
    std::error_code error;
    return local && std::filesystem::is_directory(*local, error);
}

void FileExistsAsFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(FileExistsAsFile(TextOf(kelto::Dereferenced(*args.GetItem(0)))) ? 1 : 0);
}

void FileExistsAsFolderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(FileExistsAsFolder(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

}  // namespace klib
