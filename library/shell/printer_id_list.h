#pragma once
// The target ID list of a shortcut to a printer, as this system's shell writes it: the printers
// folder's item (type 0x1F, a 0 byte and the folder's 16-byte class id), the printer's item
// (type 0x70, a 0 byte and the printer's name in UTF-16 with its NUL), then the list's end (a
// zero item size). Each item starts with its 16-bit size, itself counted.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace klib {

inline constexpr size_t kMaxPrinterNameUnits = 220;

// The ID list of the printer; empty for an empty name, one holding a NUL or one longer than
// kMaxPrinterNameUnits.
std::vector<uint8_t> PrinterIdList(std::u16string_view printerName);
// The printer an ID list names; empty for a list of anything else.
std::u16string PrinterOfIdList(std::span<const uint8_t> list);

}  // namespace klib
