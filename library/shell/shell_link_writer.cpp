/*
 * Builds the bytes of a shortcut in memory. LinkHeader lays down the fixed 0x4C bytes, and each
 * public function appends the one part its flags announce: an ID list for a printer, link
 * information for a path. Sizes and offsets are worked out before the part is written, so the
 * order of the writes must match the layout they assume. An empty vector is the sign of a refused
 * name or target.
 */
#include "library/shell/shell_link_writer.h"

#include <string>

#include "library/shell/printer_id_list.h"
#include "platform/text/code_page_932.h"

namespace klib {
namespace {

constexpr size_t kWrittenMaxTargetUnits = 260;
constexpr uint32_t kWrittenHeaderSize = 0x4C;
constexpr uint32_t kWrittenLinkInfoFlag = 0x2;
constexpr uint32_t kWrittenUnicodeFlag = 0x80;
constexpr uint32_t kWrittenShowNormal = 1;
constexpr uint32_t kWrittenInfoHeaderSize = 0x24;  // with the UTF-16 offsets
constexpr uint32_t kWrittenLocalPathFlag = 0x1;
constexpr uint32_t kWrittenIdListFlag = 0x1;

// Writes the low 16 bits, low byte first; higher bits are dropped.
void PutLinkU16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void PutLinkU32(std::vector<uint8_t>& bytes, uint32_t value) {
    PutLinkU16(bytes, value & 0xFFFF);
    PutLinkU16(bytes, value >> 16);
}

// The header of a shortcut with these flags, shown normally.
std::vector<uint8_t> LinkHeader(uint32_t flags) {
    std::vector<uint8_t> bytes;
    PutLinkU32(bytes, kWrittenHeaderSize);
    for (const uint8_t b : {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x46}) {
        bytes.push_back(b);
    }
    PutLinkU32(bytes, flags);
    // Only 4 + 16 + 4 = 24 bytes are written so far. The resize fills the rest with zeros, so the
    // show command at 60 needs just its low byte set.
    bytes.resize(kWrittenHeaderSize, 0);
    bytes[60] = static_cast<uint8_t>(kWrittenShowNormal);
    return bytes;
}

}  // namespace

std::vector<uint8_t> ShellLinkPrinterBytes(std::u16string_view printerName) {
    const std::vector<uint8_t> list = PrinterIdList(printerName);
    if (list.empty()) return {};
    std::vector<uint8_t> bytes = LinkHeader(kWrittenIdListFlag | kWrittenUnicodeFlag);
    // This size does not count its own two bytes, unlike the sizes of the items inside the list;
    // ParseShellLink steps over 2 + size.
    PutLinkU16(bytes, static_cast<uint32_t>(list.size()));
    bytes.insert(bytes.end(), list.begin(), list.end());
    return bytes;
}

std::vector<uint8_t> ShellLinkBytes(std::u16string_view target) {
    if (target.empty() || target.size() > kWrittenMaxTargetUnits || target.find(u'\0') != std::u16string_view::npos) {
        return {};
    }
    std::vector<uint8_t> bytes = LinkHeader(kWrittenLinkInfoFlag | kWrittenUnicodeFlag);

    // The link information: its header, the 8-bit path, an empty 8-bit suffix, the UTF-16 path
    // and an empty UTF-16 suffix.
    const std::string ansi = plat::Utf16ToCp932Lossy(target);
    const uint32_t ansiPathAt = kWrittenInfoHeaderSize;
    // Offsets count from the start of the link information. For "C:\a" the 8-bit path is at 36,
    // its suffix at 41, the UTF-16 path at 42, its suffix at 52, and the size is 54. The 8-bit
    // length is taken from the converted text, since one character may need two bytes there.
    const uint32_t ansiSuffixAt = ansiPathAt + static_cast<uint32_t>(ansi.size()) + 1;
    const uint32_t widePathAt = ansiSuffixAt + 1;
    const uint32_t wideSuffixAt = widePathAt + static_cast<uint32_t>(target.size() + 1) * 2;
    const uint32_t size = wideSuffixAt + 2;
    // Nine 32-bit values from here on make up the 0x24 bytes of the header; adding or dropping one
    // would shift what the offsets point at.
    PutLinkU32(bytes, size);
    PutLinkU32(bytes, kWrittenInfoHeaderSize);
    PutLinkU32(bytes, kWrittenLocalPathFlag);
    PutLinkU32(bytes, 0);  // no volume
    PutLinkU32(bytes, ansiPathAt);
    PutLinkU32(bytes, 0);  // no network link
    PutLinkU32(bytes, ansiSuffixAt);
    PutLinkU32(bytes, widePathAt);
    PutLinkU32(bytes, wideSuffixAt);
    bytes.insert(bytes.end(), ansi.begin(), ansi.end());
    // The first 0 ends the 8-bit path, the second is the whole empty suffix. The two zero units at
    // the end do the same for UTF-16.
    bytes.push_back(0);
    bytes.push_back(0);
    for (const char16_t unit : target) PutLinkU16(bytes, unit);
    PutLinkU16(bytes, 0);
    PutLinkU16(bytes, 0);
    return bytes;
}

}  // namespace klib
