/*
 * Answers whether a path names an existing regular file: -1 if so, 0 for a folder, an empty path
 * or a failed query.
 */
#include <filesystem>
#include <string>
#include <system_error>

#include "host/objects/host_macros.h"
#include "host/objects/host_value.h"
#include "platform/util/utf16_string.h"

namespace khost {

void ExistFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::string path = plat::Utf16ToUtf8(ArgumentText(args, 0));
    std::error_code error;
    result.SetBool(!path.empty() && std::filesystem::is_regular_file(path, error) ? -1 : 0);
}

}  // namespace khost
