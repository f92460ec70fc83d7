#pragma once
// One font of the document font table: the key it is found by, the description the document
// keeps, the description the font service made of it, and the facts derived from them.

#include <cstdint>
#include <memory>
#include <string_view>

#include "control/styles/font_id_comparison.h"
#include "control/textstore/wide_string.h"
#include "platform/text/font_description.h"

namespace vlk {

// The 168-byte font description exchanged with the font service; its first 104 bytes are the
// font record.
using CFontDescription = plat::FontDescription;

struct CFontEntry {
    // Bits of Flags.
    static constexpr uint32_t kKindMask = 0xFF;
    static constexpr uint32_t kKindNormalized = 1;
    static constexpr uint32_t kKindUnnormalized = 2;  // the font service did not know the face
    static constexpr uint32_t kSimulationKnown = 1u << 8;
    static constexpr uint32_t kSimulateBold = 1u << 9;
    static constexpr uint32_t kSimulateItalic = 1u << 10;
    static constexpr uint32_t kSimulationBits = 0xFF00;
    static constexpr uint32_t kKept = 1u << 30;  // a variant of a used font
    static constexpr uint32_t kUsed = 1u << 31;

    static constexpr int16_t kNoVariant = -1;
    static constexpr int kVariantCount = 4;  // indexed by bold + 2 x italic

    CWString Key;                  // face + "," + style of the description it was made from
    CFontDescription Description;  // the effective description: what is handed out and saved
    CFontDescription Normalized;   // as the font service resolved it; holds the font record
    uint32_t Flags = 0;
    int16_t VariantIds[kVariantCount] = {kNoVariant, kNoVariant, kNoVariant, kNoVariant};

    uint32_t Kind() const { return Flags & kKindMask; }
    bool IsUsed() const { return (Flags & kUsed) != 0; }
};

// A new entry under key for the description, resolved through the current font service:
// the effective description is the resolved one unless the description asks to be kept as
// given (or the service does not know its face). Null when memory runs out.
[[nodiscard]] std::unique_ptr<CFontEntry> CreateFontEntry(const CFontDescription& description, std::u16string_view key);

// The font record (the first 104 bytes of a description) as the little-endian image that
// the operating system's logical font has.
void StoreFontRecord(const CFontDescription& description, FontRecord& record);

}  // namespace vlk
