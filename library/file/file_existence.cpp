#include "library/file/file_existence.h"

#include <filesystem>
#include <system_error>

#include "library/frame/macro_text_value.h"
#include "platform/util/path_map.h"

namespace klib {

bool FileExistsAsFile(std::u16string_view fileName) {
    const plat::PathMapper& mapper = plat::ProcessPathMapper();
    auto local = mapper.ToLocalAbsolute(fileName);
    if (!local) local = mapper.ToLocal(fileName);
    if (!local || local->empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(*local, error);
}

void FileExistsAsFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(FileExistsAsFile(TextOf(kelto::Dereferenced(*args.GetItem(0)))) ? 1 : 0);
}

}  // namespace klib
