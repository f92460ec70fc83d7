/*
 * Converts between a printer's name and the byte form of the shell ID list that points to it.
 * PrinterIdList appends the folder's item, the printer's item and the closing zero size;
 * PrinterOfIdList takes only a list of just those two items, so a name written by one is read back
 * by the other. Both store 16-bit values low byte first, keep no state and answer a refusal with
 * an empty result.
 */
#include "library/shell/printer_id_list.h"

#include <algorithm>
#include <array>

namespace klib {
namespace {

constexpr uint8_t kFolderItem = 0x1F;
constexpr uint8_t kPrinterItem = 0x70;
// {2227A280-3AEA-1069-A2DE-08002B30309D} as an item stores it.
constexpr std::array<uint8_t, 16> kPrintersFolder{0x80, 0xA2, 0x27, 0x22, 0xEA, 0x3A, 0x69, 0x10,
                                                  0xA2, 0xDE, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
constexpr size_t kFolderItemSize = 2 + 2 + kPrintersFolder.size();

void PutU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Makes no bounds check: the caller must already know that at + 1 lies inside the span.
uint16_t U16At(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

std::vector<uint8_t> PrinterIdList(std::u16string_view printerName) {
    if (printerName.empty() || printerName.size() > kMaxPrinterNameUnits ||
        printerName.find(u'\0') != std::u16string_view::npos) {
        return {};
    }
    std::vector<uint8_t> list;
    PutU16(list, static_cast<uint16_t>(kFolderItemSize));
    list.push_back(kFolderItem);
    list.push_back(0);
    list.insert(list.end(), kPrintersFolder.begin(), kPrintersFolder.end());
    // The size counts its own two bytes, the type, the 0 byte and the name with its NUL: "AB"
    // gives 2 + 2 + 6 = 10. The longest name allowed, 220 units, gives 446, well within 16 bits.
    PutU16(list, static_cast<uint16_t>(2 + 2 + (printerName.size() + 1) * 2));
    list.push_back(kPrinterItem);
    list.push_back(0);
    for (const char16_t unit : printerName) PutU16(list, unit);
    PutU16(list, 0);
    PutU16(list, 0);  // the list's end
    return list;
}

std::u16string PrinterOfIdList(std::span<const uint8_t> list) {
    // The length test comes first, because the reads after it, here and of the printer item's size
    // and type, rely on these 24 bytes.
    if (list.size() < kFolderItemSize + 4 || U16At(list, 0) != kFolderItemSize || list[2] != kFolderItem ||
        !std::equal(kPrintersFolder.begin(), kPrintersFolder.end(), list.begin() + 4)) {
        return {};
    }
    const std::span<const uint8_t> printer = list.subspan(kFolderItemSize);
    // For "AB" this is 10 and the span must hold 12 bytes; that equality is tested before the end
    // marker at offset 10 is read.
    const size_t size = U16At(printer, 0);
    // The printer's item, then the list's end: nothing else may follow.
    if (size < 6 || size % 2 != 0 || printer.size() != size + 2 || U16At(printer, size) != 0 || printer[2] != kPrinterItem) {
        return {};
    }
    std::u16string name;
    for (size_t at = 4; at + 2 <= size; at += 2) name.push_back(static_cast<char16_t>(U16At(printer, at)));
    // The last unit has to be the name's NUL. Once it is dropped, a NUL left inside is refused,
    // just as PrinterIdList refuses such a name.
    if (name.empty() || name.back() != u'\0') return {};
    name.pop_back();
    if (name.empty() || name.find(u'\0') != std::u16string::npos) return {};
    return name;
}

}  // namespace klib
