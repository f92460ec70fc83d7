/*
 * Turns a macro's file name into a local path, trying the mapper's absolute form first and its
 * general mapping only when that gives nothing.
 */
#include "library/frame/local_path_of_name.h"

#include "platform/util/path_map.h"

namespace klib {

std::optional<std::string> LocalPathOfName(std::u16string_view fileName) {
    const plat::PathMapper& mapper = plat::ProcessPathMapper();
    std::optional<std::string> local = mapper.ToLocalAbsolute(fileName);
    if (!local) local = mapper.ToLocal(fileName);
    if (!local || local->empty()) return std::nullopt;
    return local;
}

}  // namespace klib
