/*
 * Writes shell shortcuts into the Send To folder and stands in for the shell's print verb. Both
 * ADDSENDTO procedures build the link's bytes first and pass them to one writer, which reports any
 * failure as false. Printing does not touch that folder: it resolves the name to a local file and
 * raises an error when that fails.
 */
#include "host/objects/send_to_folder.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>
#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "library/frame/local_path_of_name.h"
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
    // A backslash anywhere, or a colon as second character, marks a Windows-style path, so
    // "C:report.txt" is also left as it is.
    const bool windows = target.find(u'\\') != std::u16string::npos || (target.size() >= 2 && target[1] == u':');
    if (target.empty() || target[0] == u'/' || windows) return target;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(plat::Utf16ToUtf8(target), error);
    // Normalising is purely textual: with the working folder /work/a, "../b.txt" becomes
    // /work/b.txt. If the working folder cannot be determined, the target becomes empty.
    return error ? std::u16string() : plat::Utf8ToUtf16(absolute.lexically_normal().string());
}

// Writes the shortcut "<name>.lnk" into the Send To folder; false when it cannot.
bool WriteSendToShortcut(const std::u16string& name, const std::vector<uint8_t>& bytes) {
    const std::optional<std::u16string> folder = klib::SendToFolder();
    // Empty bytes count as a link that could not be built; returning here keeps an existing
    // shortcut of that name untouched.
    if (!folder || bytes.empty()) return false;
    const std::optional<std::string> path = plat::JoinPath(plat::Utf16ToUtf8(*folder), plat::Utf16ToUtf8(name) + ".lnk");
    return path && plat::ReplaceFileAtomically(*path, bytes, plat::NewFileAccess::Private) == 0;
}

}  // namespace

void AddSendToShortcut(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const bool written = WriteSendToShortcut(ArgumentText(args, 0), klib::ShellLinkBytes(AbsoluteTarget(ArgumentText(args, 1))));
    result.SetBool(written ? -1 : 0);
}

void AddSendToPrinter(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const bool written = WriteSendToShortcut(ArgumentText(args, 0), klib::ShellLinkPrinterBytes(ArgumentText(args, 1)));
    result.SetBool(written ? -1 : 0);
}

void ShellPrintFile(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string file = ArgumentText(args, 0);
    // Characters below 0x20 and 0x7F are refused before the name is resolved, which also keeps a
    // line break in the name from splitting the printed line.
    const bool control = std::any_of(file.begin(), file.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
    const std::optional<std::string> local = control ? std::nullopt : klib::LocalPathOfName(file);
    std::error_code error;
    // The error_code overload turns a failed file query into false, so it raises the macro error
    // instead of a C++ exception. A folder is refused as well.
    if (!local || !std::filesystem::is_regular_file(*local, error)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    std::cout << "shell print: " << std::filesystem::path(*local).filename().string() << '\n';
}

}  // namespace khost
