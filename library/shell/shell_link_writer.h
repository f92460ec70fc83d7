#pragma once
// A shell shortcut (.lnk) file made for a target path: the header (shown normally) and link
// information holding the path as the local base path, in UTF-16 and in its 8-bit (code page
// 932) form; or for a printer, by its target ID list. What shell_link_file.h reads back is the
// same path or printer.

#include <cstdint>
#include <string_view>
#include <vector>

namespace klib {

// The bytes of a shortcut to `target`; empty for an empty target, one holding a 0 character or
// one longer than a shortcut's 260 units.
std::vector<uint8_t> ShellLinkBytes(std::u16string_view target);
// The bytes of a shortcut to a printer: a target ID list and no path (printer_id_list.h); empty
// for a name that list cannot hold.
std::vector<uint8_t> ShellLinkPrinterBytes(std::u16string_view printerName);

}  // namespace klib
