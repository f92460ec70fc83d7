// Stored characters and stored font entries from outside: every byte sequence decodes to a unit
// or to nothing without a read past its own bytes; what decodes encodes back to bytes that decode
// to the same unit, and an entry that decodes writes back an entry that decodes the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/text/code_page_932.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_numbering.h"
#include "platform/text/stored_char.h"
#include "platform/text/stored_font_entry.h"

namespace {

using namespace plat;

// The length a stored character's first byte gives it.
size_t StoredLength(uint8_t first) {
    if (first == 0x1C) return 3;
    if (first == 0xFD || first == 0xFE || IsCp932LeadByte(first)) return 2;
    return 1;
}

std::optional<char16_t> DecodeOne(const std::vector<uint8_t>& bytes, const FontDescription* font) {
    const auto special = DecodeSpecialStoredChar(bytes, font);
    if (bytes.size() == 2) {
        const auto unit = DecodeStoredDoubleByte(bytes[0], bytes[1]);
        // Read as a special character, a double byte is itself or the substitute mark.
        if (unit ? !special || special->unit != *unit : special && special->unit != 0x3013) std::abort();
        return unit;
    }
    return special ? std::optional<char16_t>(special->unit) : std::nullopt;
}

void CheckEntry(std::span<const uint8_t, kStoredFontEntrySize> entry) {
    static FixedFontService fonts;
    static FontNumbering numbering(&fonts);
    const auto description = StoredFontEntryToDescription(entry);
    if (!description) return;
    std::vector<uint8_t> back(kStoredFontEntrySize);
    if (DescriptionToStoredFontEntry(*description, numbering, std::span<uint8_t, kStoredFontEntrySize>(back)) == 0) {
        std::abort();
    }
    if (StoredFontEntryToDescription(std::span<const uint8_t, kStoredFontEntrySize>(back)) != description) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FontDescription symbol;
    symbol.charSet = kSymbolCharSet;
    const FontDescription* font = (data[0] & 1) != 0 ? &symbol : nullptr;
    if (size > kStoredFontEntrySize) {
        // A heap copy of exactly the entry's bytes, so that a read past it is caught.
        const std::vector<uint8_t> entry(data + 1, data + 1 + kStoredFontEntrySize);
        CheckEntry(std::span<const uint8_t, kStoredFontEntrySize>(entry));
    }
    for (size_t at = 1; at < size;) {
        const size_t length = std::min(StoredLength(data[at]), size - at);
        const std::vector<uint8_t> bytes(data + at, data + at + length);
        at += length;
        const auto unit = DecodeOne(bytes, font);
        if (!unit) continue;
        uint8_t encoded[kMaxStoredCharBytes];
        const size_t count = EncodeStoredUnit(*unit, font, encoded);
        if (count > kMaxStoredCharBytes) std::abort();
        if (count != 0 && DecodeOne(std::vector<uint8_t>(encoded, encoded + count), font) != unit) std::abort();
    }
    return 0;
}
