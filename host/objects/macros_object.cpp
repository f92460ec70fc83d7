#include "host/objects/macros_object.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "common/runtime/macro_error_report.h"
#include "host/objects/host_value.h"
#include "platform/util/utf16_string.h"

namespace khost {

void CMacrosObject::GetList(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string path = ArgumentText(args, 0);
    const std::string local = plat::Utf16ToUtf8(path);
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(local, error) &&
        std::ifstream(local, std::ios::binary).is_open()) {
        return;
    }
    kelto::MacroErrorReport report;
    report.message = u"The macro file cannot be read.";
    report.status = kMacroFileUnreadable;
    kelto::RaiseDescribedMacroError(std::move(report));
}

}  // namespace khost
