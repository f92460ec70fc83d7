#pragma once
// The packed bodies of the fixed-size settings records of the document settings stream, and the
// two entries that lists of that stream repeat (the stored font entry and the layout-box anchor
// entry). Each body is a little-endian image of one settings block as the serializer keeps it
// (doc_serializer.h): fields that the block keeps as 0/1 bytes or small codes travel as bits of
// one flags byte (any non-zero 0/1 byte is written as 1), and bytes the block does not use are
// zero in the body and ignored on reading.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/storage/storage.h"

namespace vlk {

// The body forms, one per settings block (the forbidden-character record holds two halves).
enum class SettingsBodyForm : uint8_t {
    kPageFormat,          // paper code, orientation, custom flag and six lengths
    kLine,                // characters, lines, font record, gaps, font identifiers, setting bytes
    kPrint,               // four print values and two 0/1 settings
    kAreaSettings,        // page-number area: five settings and 12 bytes of text
    kSplit,               // footnote settings, margin, split code, print settings
    kGap,                 // two lengths
    kHeaderFooter,        // position and four parts (code, kind)
    kHeaderFooterTexts,   // four 51-byte texts
    kAreaFonts,           // nine 24-byte area font records
    kForbiddenHalf,       // 60 bytes of characters and the set's level
    kBaseSizes,           // three sizes
    kTabColumns,          // 32 columns, count, interval
    kTabStops,            // 12 stops and their count
    kStyleFlags,          // indent mode, flags and indents of the ranked styles
};

struct SettingsBodyShape {
    size_t blockSize;  // the block as the serializer keeps it
    size_t bodySize;   // the body in the stream
};

[[nodiscard]] SettingsBodyShape ShapeOfSettingsBody(SettingsBodyForm form);

// Packs a block into its body and back. Both spans must have the form's sizes; false (nothing
// written) otherwise.
[[nodiscard]] bool PackSettingsBody(SettingsBodyForm form, std::span<const uint8_t> block, std::span<uint8_t> body);
[[nodiscard]] bool UnpackSettingsBody(SettingsBodyForm form, std::span<const uint8_t> body, std::span<uint8_t> block);

// Reads exactly the form's body at the stream position and unpacks it into the block: the body
// length, or 0 when fewer bytes came, the stream failed or the block has another size (the block
// is then unchanged).
[[nodiscard]] uint32_t ReadSettingsBody(plat::IStream* stream, SettingsBodyForm form, std::span<uint8_t> block);
// Packs the block and writes its body: the number of bytes the stream took (0 for a block of
// another size).
[[nodiscard]] uint32_t WriteSettingsBody(plat::IStream* stream, SettingsBodyForm form,
                                         std::span<const uint8_t> block);

// The stored font entry, the 64-byte unit of the font list record: the same bytes in the block,
// except bytes 22-31, which are written zero and cleared on reading.
inline constexpr size_t kStoredFontEntrySize = 64;
using StoredFontEntry = std::array<uint8_t, kStoredFontEntrySize>;
// 64 when the entry was read, 0 when fewer bytes came.
[[nodiscard]] uint32_t ReadStoredFontEntry(plat::IStream* stream, StoredFontEntry& entry);
[[nodiscard]] uint32_t WriteStoredFontEntry(plat::IStream* stream, const StoredFontEntry& entry);

// The stored anchor entry, the 76-byte unit of the layout-box anchor record.
inline constexpr size_t kStoredAnchorEntrySize = 76;
inline constexpr size_t kStoredAnchorNameSize = 64;
struct StoredAnchorEntry {
    uint32_t position = 0;       // byte position in the stored text
    uint16_t paragraphWord = 0;
    uint16_t secondWord = 0;
    uint16_t thirdWord = 0;
    uint16_t flags = 0;          // bit 0: the entry holds an anchor
    std::array<uint8_t, kStoredAnchorNameSize> name{};
};
// 76 when the entry was read, 0 when fewer bytes came.
[[nodiscard]] uint32_t ReadStoredAnchorEntry(plat::IStream* stream, StoredAnchorEntry& entry);
[[nodiscard]] uint32_t WriteStoredAnchorEntry(plat::IStream* stream, const StoredAnchorEntry& entry);

}  // namespace vlk
