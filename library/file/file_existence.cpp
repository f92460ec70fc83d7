#include "library/file/file_existence.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "library/frame/macro_text_value.h"
#include "platform/util/path_map.h"

namespace klib {

namespace {

// The local path a name stands for; none for a name that names no place.
std::optional<std::string> LocalPathOf(std::u16string_view fileName) {
    const plat::PathMapper& mapper = plat::ProcessPathMapper();
    auto local = mapper.ToLocalAbsolute(fileName);
    if (!local) local = mapper.ToLocal(fileName);
    if (!local || local->empty()) return std::nullopt;
    return local;
}

}  // namespace

bool FileExistsAsFile(std::u16string_view fileName) {
    const std::optional<std::string> local = LocalPathOf(fileName);
    std::error_code error;
    return local && std::filesystem::is_regular_file(*local, error);
}

bool FileExistsAsFolder(std::u16string_view fileName) {
    const std::optional<std::string> local = LocalPathOf(fileName);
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
