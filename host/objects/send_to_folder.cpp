#include "host/objects/send_to_folder.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <string>
#include <vector>

#include "host/objects/host_value.h"
#include "library/shell/shell_link_writer.h"
#include "library/shell/shortcut.h"
#include "platform/util/file_io.h"
#include "platform/util/path_map.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

// A relative target is taken from the host's working folder; an absolute local path or a
// Windows-style one ("C:\...", "\\server\...") stays as it is.
std::u16string AbsoluteTarget(const std::u16string& target) {
    const bool windows = target.find(u'\\') != std::u16string::npos || (target.size() >= 2 && target[1] == u':');
    if (target.empty() || target[0] == u'/' || windows) return target;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(plat::Utf16ToUtf8(target), error);
    return error ? std::u16string() : plat::Utf8ToUtf16(absolute.lexically_normal().string());
}

}  // namespace

void AddSendToShortcut(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(0);
    const std::optional<std::u16string> folder = klib::SendToFolder();
    const std::vector<uint8_t> bytes = klib::ShellLinkBytes(AbsoluteTarget(ArgumentText(args, 1)));
    if (!folder || bytes.empty()) return;
    const std::optional<std::string> path =
        plat::JoinPath(plat::Utf16ToUtf8(*folder), plat::Utf16ToUtf8(ArgumentText(args, 0)) + ".lnk");
    if (!path) return;
    if (plat::ReplaceFileAtomically(*path, bytes, plat::NewFileAccess::Private) == 0) result.SetBool(-1);
}

}  // namespace khost
