#pragma once
// A shell shortcut (.lnk) file read from its bytes: the header with its show command, the target
// ID list of a printer, the link information with the target's local path and network name, and
// the string data (description,
// working folder, arguments). Every count, size and offset is checked against the bytes; a file
// that is not a shortcut, or one whose parts do not fit in it, is refused as a whole.

#include <cstdint>
#include <span>
#include <string>

#include "platform/com/hresult.h"

namespace klib {

namespace shell_link {
inline constexpr size_t kMaxFileBytes = 1 << 20;  // a shortcut is far smaller
inline constexpr int32_t kShowNormal = 1;
inline constexpr int32_t kShowMaximised = 3;
inline constexpr int32_t kShowMinimisedNoActivate = 7;
inline constexpr plat::HRESULT kFileNotFound = plat::MakeHResult(0x80070002);
}  // namespace shell_link

struct ShellLinkFields {
    std::u16string description;
    std::u16string workingDirectory;
    std::u16string arguments;
    // The target: its local base path with the common path suffix; the network share's name
    // with the suffix (empty without a network link).
    std::u16string localPath;
    std::u16string networkPath;
    // The printer the target ID list names (printer_id_list.h); empty for any other target.
    std::u16string printerName;
    // 1, 3 or 7; any other value the file holds reads as 1.
    int32_t showCommand = shell_link::kShowNormal;
};

// S_OK with the fields; E_FAIL for bytes that are no shortcut or do not hold together.
plat::HRESULT ParseShellLink(std::span<const uint8_t> bytes, ShellLinkFields& fields);
// The file at a local path read (0x80070002 when it cannot be read, E_FAIL when it is larger
// than a shortcut can be) and parsed.
plat::HRESULT LoadShellLink(const std::string& path, ShellLinkFields& fields);
// The printer a shortcut file at a local path points to; empty when it cannot be read or points
// to anything else.
std::u16string PrinterOfShortcutFile(const std::string& path);

}  // namespace klib
