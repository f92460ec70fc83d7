// Backup listings from outside (the names a backup directory hands out): the input as UTF-16
// units is one listed name. A name accepted as lying inside the backup folder must name a plain
// file whose folder is that folder, with no step that leads out of it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/backup_folder.h"
#include "platform/util/utf16_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder("/tmp/cfg/kelto/backup/VL Kelto 8.0");
    std::u16string name(size / 2, u'\0');
    for (size_t k = 0; k < name.size(); ++k) {
        name[k] = static_cast<char16_t>(data[2 * k] | (data[2 * k + 1] << 8));
    }
    // Also the name as a path under the folder, so that the fuzzer reaches the accepting side.
    for (const std::u16string& candidate : {name, plat::Utf8ToUtf16(folder.string()) + u"/" + name}) {
        if (!plat::IsBackupInFolder(candidate, folder)) continue;
        const std::filesystem::path path(plat::Utf16ToUtf8(candidate));
        if (path.lexically_normal().parent_path() != folder) std::abort();
        for (const std::filesystem::path& step : path) {
            if (step == "..") std::abort();
        }
        const std::string file = path.filename().string();
        if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos) std::abort();
    }
    return 0;
}
