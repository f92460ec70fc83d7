/*
 * Packs a character's attribute record into one 32-bit word and applies such a word to a record.
 * Loading overlays: ApplyAttributeWord touches just what the non-zero fields of the word name, so
 * the record's earlier values stay elsewhere. Saving starts from an empty word and reads the
 * record's values, presence flags and line-kind nibbles; AttributeWordWithStyles adds bold and
 * italic to what AttributeWordOf gives. The word holds less than the record, so shades, open-face
 * kinds and strike-through kinds come back as fixed values after a save and load.
 */
#include "control/records/stored_attr_words.h"

#include <array>

#include "control/records/stored_chars.h"
#include "platform/gfx/colour.h"

namespace vlk {

namespace {

constexpr uint32_t kUnsetColor = 0xFFFFFFFF;
constexpr uint16_t kUnsetRotation = 0xFFFF;
constexpr uint8_t kUnsetByte = 0xFF;
constexpr uint8_t kOpenFaceKind = 2;
constexpr uint32_t kStrikeThroughKind = 7;
constexpr uint32_t kUpperLineKind = 1;

uint32_t Field(uint32_t word, uint32_t shift, uint32_t mask) { return (word >> shift) & mask; }

// LineKinds holds four 4-bit kinds: underline at shift 0, upper line at 4, strike-through at 8 and
// border at 12.
uint32_t LineKind(const CTextAttrRecord& record, uint32_t shift) { return (record.LineKinds >> shift) & 0xFu; }

// Bold and italic count as on for setting 1 or 2, while AttributeWordOf takes reverse for 2 alone.
bool SetsOn(const CTextAttrRecord& record, uint32_t shift) {
    const uint32_t setting = record.GetSwitch(shift);
    return setting == 1 || setting == 2;
}

// The pattern's 3-bit code: shades (1-100) give 1, patterns (above 100) their number.
uint32_t PatternCode(uint8_t pattern) {
    if (pattern == kUnsetByte || pattern == 0) return 0;
    // Shade 40 gives 1 and pattern 103 gives 3. A pattern above 107 needs more than three bits, so
    // the caller masks the result.
    return pattern <= 100 ? 1u : pattern - 100u;
}

}  // namespace

uint32_t ColorOfIndex(uint32_t index) {
    static constexpr std::array<uint32_t, 8> kColors = {0x000000, 0x00FFFF, 0xFFFF00, 0x00FF00,
                                                        0xFF00FF, 0x0000FF, 0xFF0000, 0x000000};
    return kColors[index & 7u];
}

uint32_t ColorToIndex(uint32_t color) {
    // Indexed by the top bits: red in bit 2, green in bit 1, blue in bit 0.
    static constexpr std::array<uint32_t, 8> kIndexes = {0, 6, 3, 2, 5, 4, 1, 0};
    namespace gfx = plat::gfx;
    // Yellow, 0x00FFFF, has red and green set: bits is 6 and kIndexes[6] is 1, which ColorOfIndex
    // turns back into yellow.
    const uint32_t bits =
        ((gfx::RedOf(color) >> 7) << 2) | ((gfx::GreenOf(color) >> 7) << 1) | (gfx::BlueOf(color) >> 7);
    return kIndexes[bits];
}

void ApplyAttributeWord(std::span<const uint8_t> bytes, uint32_t word, CTextAttrRecord& record) {
    if ((word & attr_word::kBold) != 0) record.SetBold(true);
    if ((word & attr_word::kReverse) != 0) record.SetReverse(true);
    if ((word & attr_word::kItalic) != 0) record.SetItalic(true);
    if ((word & attr_word::kOpenFace) != 0) {
        record.OpenEdge = kOpenFaceKind;
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
    const uint32_t turns = Field(word, attr_word::kRotationShift, 3);
    if (turns != 0 && IsStoredCharDoubleWidth(bytes) && record.CharHRatio == record.CharVRatio) {
        record.RotateAngle = static_cast<uint16_t>(turns * 90);
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
    // Index 0 means that the word names no colour, so the record keeps its own; a word sets black
    // through index 7.
    if (const uint32_t color = Field(word, attr_word::kCharColorShift, 7); color != 0) {
        record.CharColor = ColorOfIndex(color);
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
    if (const uint32_t color = Field(word, attr_word::kDecoColorShift, 7); color != 0) {
        record.DecoColor = ColorOfIndex(color);
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
    const uint32_t lines = word & attr_word::kUpperLine;
    // The full pair is tested first, since an upper line includes the strike-through bit.
    if (lines == attr_word::kUpperLine) {
        record.SetUpperLine(kUpperLineKind);
    } else if (lines != 0) {
        record.SetStrikeThrough(kStrikeThroughKind);
    }
    if (const uint32_t kind = Field(word, attr_word::kLineKindShift, 0xF); kind != 0) {
        if ((word & attr_word::kBorderKind) != 0) {
            record.SetCharBorder(kind);
        } else {
            record.SetUnderLine(kind);
        }
    }
    if (const uint32_t pattern = Field(word, attr_word::kPatternShift, 7); pattern != 0) {
        // Code 3 becomes pattern 103; a saved shade has code 1 and so returns as pattern 101.
        record.Pattern = static_cast<uint8_t>(100 + pattern);
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
}

uint32_t AttributeWordOf(const CTextAttrRecord& record) {
    uint32_t word = 0;
    if (record.GetSwitch(CTextAttrRecord::kReverseShift) == 2) word |= attr_word::kReverse;
    if (record.OpenEdge != kUnsetByte && record.OpenEdge != 0) word |= attr_word::kOpenFace;
    if (record.RotateAngle != kUnsetRotation) word |= ((record.RotateAngle / 90u) & 3u) << attr_word::kRotationShift;
    // Border and underline share bits 24-27, so a record with both keeps the border alone.
    if ((record.Flags & CTextAttrRecord::kCharBorderPresent) != 0 && LineKind(record, 12) != 0) {
        word |= (LineKind(record, 12) << attr_word::kLineKindShift) | attr_word::kBorderKind;
    } else if ((record.Flags & CTextAttrRecord::kUnderLinePresent) != 0 && LineKind(record, 0) != 0) {
        word |= LineKind(record, 0) << attr_word::kLineKindShift;
    }
    if (record.CharColor != kUnsetColor) word |= ColorToIndex(record.CharColor) << attr_word::kCharColorShift;
    if (record.DecoColor != kUnsetColor) word |= ColorToIndex(record.DecoColor) << attr_word::kDecoColorShift;
    // The two bits can name just one of these lines, and strike-through wins over the upper line.
    if ((record.Flags & CTextAttrRecord::kStrikeThroughPresent) != 0 && LineKind(record, 8) != 0) {
        word |= attr_word::kStrikeThrough;
    } else if ((record.Flags & CTextAttrRecord::kUpperLinePresent) != 0 && LineKind(record, 4) != 0) {
        word |= attr_word::kUpperLine;
    }
    // The mask keeps a pattern number above 107 from spilling into bit 31, one of the
    // kNotAttributes bits.
    word |= (PatternCode(record.Pattern) & 7u) << attr_word::kPatternShift;
    return word;
}

uint32_t AttributeWordWithStyles(const CTextAttrRecord& record) {
    uint32_t word = AttributeWordOf(record);
    if (SetsOn(record, CTextAttrRecord::kBoldShift)) word |= attr_word::kBold;
    if (SetsOn(record, CTextAttrRecord::kItalicShift)) word |= attr_word::kItalic;
    return word;
}

}  // namespace vlk
