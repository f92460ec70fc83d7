/*
 * Maps a font description to and from a fixed 64-byte record, field by field at set offsets with
 * little-endian words. Reading rejects an entry without a number or with an unusable name before
 * it builds anything. Writing makes all its checks before the first store, so a failure leaves the
 * caller's entry untouched. The number written comes from the numbering, while the word at byte 18
 * comes from the description.
 */
#include "platform/text/stored_font_entry.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"
#include "platform/util/word_packing.h"

namespace plat {

namespace {

constexpr size_t kNumberOffset = 2;
constexpr size_t kExtraWordOffset = 18;
constexpr size_t kFaceOffset = 32;
constexpr size_t kFaceBytes = 32;

// Meant for types narrower than int32_t, whose limits promote to int; with uint32_t the comparison
// would turn unsigned and a negative value would be misjudged.
template <class Value>
bool FitsIn(int32_t value) {
    return value >= std::numeric_limits<Value>::min() && value <= std::numeric_limits<Value>::max();
}

}  // namespace

uint16_t StoredFontNumberOfEntry(std::span<const uint8_t, kStoredFontEntrySize> entry) {
    return LoadLittle<uint16_t>(entry.data() + kNumberOffset);
}

std::optional<FontDescription> StoredFontEntryToDescription(std::span<const uint8_t, kStoredFontEntrySize> entry) {
    const uint16_t number = StoredFontNumberOfEntry(entry);
    if (number == 0) return std::nullopt;
    const uint8_t* bytes = entry.data();
    const auto* face = reinterpret_cast<const char*>(bytes + kFaceOffset);
    const size_t faceLength = std::find(face, face + kFaceBytes, '\0') - face;
    // The search stops at the end of the field, so a length of 32 means that no terminator was
    // found; a valid name has at most 31 bytes.
    if (faceLength == kFaceBytes) return std::nullopt;
    const auto name = Cp932ToUtf16(std::string_view(face, faceLength));
    if (!name || name->size() >= kFontNameUnits) return std::nullopt;

    FontDescription description;
    // Read as signed, so the sign survives the widening: stored 0xFFF4 gives -12.
    description.height = LoadLittle<int16_t>(bytes + 0);
    description.italic = bytes[4];
    description.underline = bytes[5];
    description.weight = LoadLittle<uint16_t>(bytes + 6);
    description.charSet = bytes[8];
    description.outPrecision = bytes[9];
    description.clipPrecision = bytes[10];
    description.quality = bytes[11];
    description.width = LoadLittle<int16_t>(bytes + 12);
    description.escapement = LoadLittle<int16_t>(bytes + 14);
    description.orientation = LoadLittle<int16_t>(bytes + 16);
    description.pitchAndFamily = bytes[20];
    description.strikeOut = bytes[21];
    // Number 5 and word 0x1234 join to 0x12340005.
    description.extra = JoinHalves(number, LoadLittle<uint16_t>(bytes + kExtraWordOffset));
    description.SetFaceName(*name);
    return description;
}

uint32_t DescriptionToStoredFontEntry(const FontDescription& description, FontNumbering& numbering,
                                      std::span<uint8_t, kStoredFontEntrySize> entry) {
    // The casts below would wrap silently: a height of 40000 would be stored as -25536.
    if (!FitsIn<int16_t>(description.height) || !FitsIn<int16_t>(description.width) ||
        !FitsIn<int16_t>(description.escapement) || !FitsIn<int16_t>(description.orientation) ||
        !FitsIn<uint16_t>(description.weight)) {
        return 0;
    }
    const auto face = Utf16ToCp932(description.FaceName());
    // A name of 32 bytes would leave no room for the terminator that the reader insists on.
    if (!face || face->size() >= kFaceBytes) return 0;
    // Asked last, so that a description which cannot be written never reaches the numbering, which
    // is passed as modifiable.
    const uint16_t number = numbering.NumberOf(description);
    if (number == 0) return 0;

    uint8_t* bytes = entry.data();
    // Clearing first supplies the name's terminator and the zeros in the bytes that no field
    // covers.
    std::fill(entry.begin(), entry.end(), uint8_t{0});
    StoreLittle<int16_t>(bytes + 0, static_cast<int16_t>(description.height));
    StoreLittle<uint16_t>(bytes + kNumberOffset, number);
    bytes[4] = description.italic;
    bytes[5] = description.underline;
    StoreLittle<uint16_t>(bytes + 6, static_cast<uint16_t>(description.weight));
    bytes[8] = description.charSet;
    bytes[9] = description.outPrecision;
    bytes[10] = description.clipPrecision;
    bytes[11] = description.quality;
    StoreLittle<int16_t>(bytes + 12, static_cast<int16_t>(description.width));
    StoreLittle<int16_t>(bytes + 14, static_cast<int16_t>(description.escapement));
    StoreLittle<int16_t>(bytes + 16, static_cast<int16_t>(description.orientation));
    // Only the high half is taken; the low half of the further word is not written, as the number
    // from the numbering already stands at byte 2.
    StoreLittle<uint16_t>(bytes + kExtraWordOffset, HighHalf(description.extra));
    bytes[20] = description.pitchAndFamily;
    bytes[21] = description.strikeOut;
    std::copy(face->begin(), face->end(), bytes + kFaceOffset);

    // Set on every success, which keeps the result apart from the 0 of failure: a fixed-pitch
    // Japanese font gives 5, a variable-pitch one 7.
    uint32_t flags = stored_font_flag::kConverted;
    if (IsVariablePitch(description.pitchAndFamily)) flags |= stored_font_flag::kProportional;
    if (description.charSet == kShiftJisCharSet) flags |= stored_font_flag::kJapanese;
    return flags;
}

}  // namespace plat
