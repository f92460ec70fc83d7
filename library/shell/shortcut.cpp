/*
 * Answers macro calls about a shortcut by loading the file anew for each call; the object keeps
 * nothing but the last result code. Load turns argument 0 into a local path, runs LoadShellLink
 * and stores its result in errorCode_, so a macro must ask for the code before the next reading
 * replaces it. The plain text getters share ReadText and differ only in the member pointer they
 * pass.
 */
#include "library/shell/shortcut.h"

#include <cstdlib>

#include "library/frame/library_app_lock.h"
#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"
#include "library/shell/shell_link_file.h"
#include "platform/text/code_page_932.h"
#include "platform/util/utf16_string.h"

namespace klib {
namespace {

constexpr size_t kTextBuffer = 260;  // bytes the shell writes a text into, with its NUL

// The text as the 8-bit buffer of the shell's answer holds it: code page 932, "?" for what it
// cannot hold, cut to the buffer.
std::u16string ThroughTextBuffer(const std::u16string& text) {
    // One byte is kept back for the NUL, which leaves 259; of two-byte characters at most 129 fit
    // whole.
    const std::string bytes = plat::Utf16ToCp932Lossy(text, kTextBuffer - 1);
    return plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(u"");
}

}  // namespace

std::optional<std::u16string> SendToFolder() {
    // An unset, empty or relative value is passed over, so a relative XDG_CONFIG_HOME falls
    // through to HOME.
    const auto absolute = [](const char* value) { return value && value[0] == '/'; };
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); absolute(config)) {
        return plat::Utf8ToUtf16(std::string(config) + "/kelto/SendTo");
    }
    if (const char* home = std::getenv("HOME"); absolute(home)) {
        return plat::Utf8ToUtf16(std::string(home) + "/.config/kelto/SendTo");
    }
    return std::nullopt;
}

PLAT_IMPLEMENT_DYNCREATE(CVlShrct, plat::CCmdTarget)

CVlShrct::CVlShrct() { LibraryAppLock().Lock(); }

// Gives back the lock the constructor took, one for each object.
CVlShrct::~CVlShrct() { LibraryAppLock().Unlock(); }

void CVlShrct::GetErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(errorCode_); }

bool CVlShrct::Load(kelto::CMacroArgs& args, ShellLinkFields& fields) {
    const std::optional<std::string> path = LocalPathOfName(TextOf(kelto::Dereferenced(*args.GetItem(0))));
    // A name without a local path is reported like a missing file.
    errorCode_ = path ? LoadShellLink(*path, fields) : shell_link::kFileNotFound;
    return errorCode_ == plat::S_OK;
}

void CVlShrct::ReadText(kelto::CMacroArgs& args, std::u16string ShellLinkFields::*field, kelto::CMacroValue& result) {
    ShellLinkFields fields;
    // Load runs first, as the condition, so the field is picked only from a shortcut that was read
    // successfully.
    SetTextValue(result, Load(args, fields) ? ThroughTextBuffer(fields.*field) : std::u16string());
}

void CVlShrct::GetDescription(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadText(args, &ShellLinkFields::description, result);
}

void CVlShrct::GetWorkingDirectory(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadText(args, &ShellLinkFields::workingDirectory, result);
}

void CVlShrct::GetArguments(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReadText(args, &ShellLinkFields::arguments, result);
}

void CVlShrct::GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ShellLinkFields fields;
    std::u16string path;
    if (Load(args, fields)) {
        // The flags are compared as a whole number, not bit by bit: 2 asks for the network form,
        // while 3 gets the local path.
        const bool unc = kelto::Dereferenced(*args.GetItem(1)).ToLong() == shortcut_path::kUncPriority;
        path = unc && !fields.networkPath.empty() ? fields.networkPath : fields.localPath;
        // Replaces the S_OK left by Load: the file was read, but it names no path, as with a
        // shortcut that holds only a printer's ID list.
        if (path.empty()) errorCode_ = plat::S_FALSE;
    }
    SetTextValue(result, ThroughTextBuffer(path));
}

void CVlShrct::GetShowCmd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ShellLinkFields fields;
    // The field is 1, 3 or 7 after a successful load, so 0 can only mean a failure.
    result.SetLong(Load(args, fields) ? fields.showCommand : 0);
}

void CVlShrct::GetSendToDirectory(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const std::optional<std::u16string> folder = SendToFolder();
    errorCode_ = folder ? plat::S_OK : plat::E_FAIL;
    SetTextValue(result, folder ? ThroughTextBuffer(*folder) : std::u16string());
}

}  // namespace klib
