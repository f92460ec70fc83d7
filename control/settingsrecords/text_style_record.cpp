/*
 * Converts one listed text style to and from its fixed-size record. Writing clears everything
 * after the name, then fills line spacing, indents, alignment, grid, fonts and attributes in turn,
 * stopping at the first error code. Values the record must hold but the style leaves unset come
 * from the page layout or become 0. Reading goes through the same groups, but several fields are
 * changed only when their byte is not 0, so the caller's style must already hold sensible starting
 * values. The name is handled apart: PutStyleName writes it, while reading returns it beside the
 * style.
 */
#include "control/settingsrecords/text_style_record.h"

#include <algorithm>
#include <array>

#include "control/areas/unset_markers.h"
#include "control/settingsrecords/font_id_block.h"
#include "control/settingsrecords/font_record.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/settingsrecords/short_style_names.h"
#include "control/styles/page_pitch.h"

namespace vlk::settings_records {
namespace {

namespace unset = unset_marker;

// Offsets of the groups in the record. The name field fills bytes 4 to 37, so line spacing starts
// right behind it.
constexpr size_t kNameAt = 4;
constexpr size_t kLineSpacingAt = 38;
constexpr size_t kIndentsAt = 42;
constexpr size_t kGridAt = 50;
constexpr size_t kAttributesAt = 56;
constexpr size_t kFontIdsAt = 68;

// Line-spacing kinds of the style against the record's codes.
struct SpacingCode {
    uint8_t kind;
    uint8_t code;
};
// Searched by kind when writing and by code when reading, so both columns must stay free of
// duplicates. Kind 9 is missing on purpose of the search: it is written under code 7 as a computed
// length and reads back as kind 8.
constexpr std::array<SpacingCode, 7> kSpacingCodes = {
    {{1, 6}, {2, 3}, {3, 4}, {4, 5}, {5, 2}, {6, 1}, {8, 7}}};
constexpr uint8_t kAbsoluteSpacing = 8;
constexpr uint8_t kRelativeSpacing = 9;  // in 1/1000 of the line pitch
constexpr uint8_t kLengthCode = 7;

// The markers stand for a value the style does not set. They must be tested before use, because a
// plain non-zero test would take an unset byte for on.
bool IsSet(uint8_t value) { return value != unset::kByte; }
bool IsSetOn(uint8_t value) { return IsSet(value) && value != 0; }
uint8_t ByteOr0(uint8_t value) { return IsSet(value) ? value : 0; }
// Saturates at -128 and 127, so an indent too large for its byte keeps its sign.
int8_t SignedByte(int64_t value) { return static_cast<int8_t>(std::clamp<int64_t>(value, -128, 127)); }

// The style's value, or the page body's where the style leaves it unset.
int32_t SizeOf(const CTextLayoutStyle& style, const CDocPageLayout& page) {
    return style.CharSize != unset::kLong ? style.CharSize : page.Body.CharSize;
}

// The width and height percentages: the style's, or both the page's when either is unset.
std::pair<uint16_t, uint16_t> RatiosOf(const CTextLayoutStyle& style, const CDocPageLayout& page) {
    // Taken as a pair, so that WriteGrid does not compare a style's width with a page's height and
    // report a difference neither of them has.
    if (style.CharHRatio == unset::kWord || style.CharVRatio == unset::kWord) {
        return {page.Body.CharHRatio, page.Body.CharVRatio};
    }
    return {style.CharHRatio, style.CharVRatio};
}

int32_t LinePitchOf(const CTextLayoutStyle& style, const CDocPageLayout& page) {
    if (page.Body.ColumnType != 1) {
        // Unless the column type is 1, the pitch is the text depth shared among the lines; a page
        // without lines gives 0.
        return page.LineCount > 0 ? TextDepth(page) / page.LineCount : 0;
    }
    // The body's relative line space counts per mille of the size, as its layout reads it.
    const int64_t size = ScaleByPercent(SizeOf(style, page), RatiosOf(style, page).second);
    // A non-zero mode adds the space as a length: 353 + 100 = 453. Otherwise 500 per mille on 353
    // gives (353 x 1500 + 500) / 1000 = 530, where the 500 rounds to nearest.
    const int64_t pitch = page.Body.LineSpaceMode != 0 ? size + page.Body.LineSpace
                                                       : (size * (page.Body.LineSpace + 1000) + 500) / 1000;
    return Clamp32(pitch, INT32_MIN, INT32_MAX);
}

void WriteLineSpacing(TextStyleRecord& record, const CTextLayoutStyle& style, const CDocPageLayout& page) {
    const uint8_t kind = style.LineSpacingType;
    int64_t length = 0;
    uint8_t code = 0;
    if (kind == kRelativeSpacing) {
        code = kLengthCode;
        // Relative spacing is fixed to a length at write time: 1500 at a line pitch of 600 gives
        // 900, stored as 360. Later changes to the page no longer affect it.
        length = int64_t{style.LineSpacing} * LinePitchOf(style, page) / 1000;
    } else {
        const auto found = std::find_if(kSpacingCodes.begin(), kSpacingCodes.end(),
                                        [&](const SpacingCode& entry) { return entry.kind == kind; });
        // A kind outside the table, the unset marker included, keeps code 0, which ReadLineSpacing
        // turns back into unset.
        if (found != kSpacingCodes.end()) code = found->code;
        if (kind == kAbsoluteSpacing) length = style.LineSpacing;
    }
    record[kLineSpacingAt] = code;
    Put16(record, kLineSpacingAt + 2, code == kLengthCode ? LengthToRecord(length) : 0);
}

void ReadLineSpacing(const TextStyleRecord& record, CTextLayoutStyle& style) {
    const uint8_t code = record[kLineSpacingAt];
    const auto found = std::find_if(kSpacingCodes.begin(), kSpacingCodes.end(),
                                    [&](const SpacingCode& entry) { return entry.code == code; });
    // Kind and value are unset together, so no length is left behind without a kind.
    if (found == kSpacingCodes.end()) {
        style.LineSpacingType = unset::kByte;
        style.LineSpacing = unset::kLong;
        return;
    }
    style.LineSpacingType = found->kind;
    style.LineSpacing = found->kind == kAbsoluteSpacing ? LengthFromRecord(Get16(record, kLineSpacingAt + 2)) : 0;
}

void WriteIndents(TextStyleRecord& record, const CTextLayoutStyle& style, const CDocPageLayout& page) {
    // The page layout keeps no indents of its own: a style without an indent mode has none.
    if (!IsSet(style.IndentMode)) return;
    // Gives an indent in characters. The unset test comes first so that the marker is not divided
    // by the pitch, and a pitch of 0 or less gives 0.
    auto value = [&](int32_t indent) -> int64_t {
        if (indent == unset::kLong) return 0;
        if (style.IndentMode != 1) return indent;
        const int32_t pitch = BodyCharPitch(page);
        return pitch > 0 ? indent / pitch : 0;
    };
    const int64_t head = value(style.IndentHead);
    const int64_t end = value(style.IndentEnd);
    // Shifts are stored as differences of values already in characters, which lets ReadIndents
    // rebuild them by adding. Head 2 with shift base 5 is stored as 3 and 2.
    record[kIndentsAt] = static_cast<uint8_t>(SignedByte(value(style.IndentHeadShiftBase) - head));
    record[kIndentsAt + 1] = static_cast<uint8_t>(SignedByte(head));
    // The end shift runs the other way, end minus base: end 4 with base 1 stores 3, and reading
    // takes 4 - 3 = 1.
    record[kIndentsAt + 2] = static_cast<uint8_t>(SignedByte(end - value(style.IndentEndShiftBase)));
    record[kIndentsAt + 3] = static_cast<uint8_t>(SignedByte(end));
}

void ReadIndents(const TextStyleRecord& record, CTextLayoutStyle& style) {
    // The cast to a signed byte brings negative indents back: 0xFE is -2, not 254.
    const auto at = [&](size_t offset) { return int32_t{static_cast<int8_t>(record[kIndentsAt + offset])}; };
    style.IndentMode = 0;
    style.IndentHead = at(1);
    style.IndentEnd = at(3);
    style.IndentHeadShiftBase = at(1) + at(0);
    style.IndentEndShiftBase = at(3) - at(2);
}

int32_t WriteGrid(TextStyleRecord& record, const CTextLayoutStyle& style, const CDocPageLayout& page) {
    // With none of these set there is no grid. The first grid byte stays 0, and ReadGrid takes
    // that as unset.
    if (!IsSet(style.LineLengthMode) && style.CharSize == unset::kLong && style.CharHRatio == unset::kWord) {
        return kOk;
    }
    const int32_t size = SizeOf(style, page);
    const auto [hRatio, vRatio] = RatiosOf(style, page);
    if (hRatio != vRatio) return kGridRatioDiffer;
    // The scaled size serves the range check and the pitch; the size stored below is the unscaled
    // one.
    const int32_t scaled = ScaleByPercent(size, hRatio);
    if (scaled < 176 || scaled > 1765) return kGridSizeRange;

    // The style decides when it has a line length mode, else the page's column type does.
    const bool fixedPitch = IsSet(style.LineLengthMode) ? style.LineLengthMode == 1 : page.Body.ColumnType == 1;
    int64_t chars = 0;
    if (fixedPitch) {
        const bool absolute = IsSet(style.CharSpaceMode) ? style.CharSpaceMode != 0 : page.Body.CharSpaceMode != 0;
        const int64_t space = style.CharSpace != unset::kLong ? style.CharSpace : page.Body.CharSpace;
        // Spacing is either a length or 1/1024 parts of the scaled size: 102 on 353 gives 36006 /
        // 1024 = 35.
        const int64_t spacing = absolute ? space : scaled * space / 1024;
        const int64_t pitch = scaled / 2 + spacing / 2;
        // Strongly negative spacing can bring the pitch to 0 or below. The count is then 0, which
        // the range check refuses, and nothing is divided by zero.
        chars = pitch > 0 ? TextLength(page) / pitch : 0;
    } else if (IsSet(style.LineLengthMode) && style.LineLength != unset::kCount) {
        chars = style.LineLength / 2;  // the style counts half characters
    } else {
        chars = page.Body.CharCount;
    }
    // Every check comes before the first write, so a refused grid leaves its bytes at 0.
    if (chars < 6 || chars > 255) return kGridCharsRange;
    record[kGridAt] = 1;
    record[kGridAt + 1] = kSizeGiven;
    Put16(record, kGridAt + 2, static_cast<int32_t>(chars));
    Put16(record, kGridAt + 4, SizeToRecord(size));
    return kOk;
}

void ReadGrid(const TextStyleRecord& record, CTextLayoutStyle& style, const CDocSerializer& serializer) {
    if (record[kGridAt] == 0) {
        style.LineLengthMode = unset::kByte;
        style.CharSize = unset::kLong;
        style.LineLength = unset::kCount;
        return;
    }
    style.CharSize = SizeOfCode(record[kGridAt + 1], Get16(record, kGridAt + 4), serializer);
    style.LineLengthMode = 0;
    // Characters become half characters, so 40 is kept as 80 and WriteGrid halves it again. The
    // limit 0x3FFF doubles to 0x7FFE, the largest even value that fits 16 signed bits.
    style.LineLength = static_cast<int16_t>(std::clamp<int32_t>(Get16(record, kGridAt + 2), 0, 0x3FFF) * 2);
}

// Rounds to the nearest quarter turn: 45 gives 0, 46 gives 1 and 200 gives 2. Angles outside 46 to
// 315, negative ones too, count as unrotated.
uint8_t RotationCode(int16_t angle) {
    if (angle >= 46 && angle <= 135) return 1;
    if (angle >= 136 && angle <= 225) return 2;
    if (angle >= 226 && angle <= 315) return 3;
    return 0;
}

// The flag word holds eight two-bit settings: a value bit with its unset bit above it.
bool FlagSet(uint16_t word, int32_t valueBit) {
    // On only when the value bit is set and the unset bit above it is clear.
    return (word >> valueBit & 1) != 0 && (word >> (valueBit + 1) & 1) == 0;
}
uint16_t SetFlags(uint16_t word, int32_t firstValueBit) {
    // Steps over every second setting, so one call turns on four. Starting at 0 it sets bits 0, 4,
    // 8 and 12 and clears the bit above each: 0xFFFF becomes 0xDDDD. Starting at 2 it handles the
    // other four.
    for (int32_t bit = firstValueBit; bit < 16; bit += 4) {
        word = static_cast<uint16_t>((word | (1u << bit)) & ~(1u << (bit + 1)));
    }
    return word;
}

void WriteAttributes(TextStyleRecord& record, const CTextLayoutStyle& style) {
    uint8_t* bytes = record.data() + kAttributesAt;
    bytes[0] = ByteOr0(style.UnderLine);
    const uint8_t strike = style.StrikeThrough;
    // Kinds 1 and 2 are kept and higher ones become 1, so the 7 that ReadAttributes assigns is
    // written as 1.
    bytes[1] = !IsSet(strike) ? 0 : strike <= 2 ? strike : 1;
    // Upper line shares the byte with strike-through and is written only when there is no
    // strike-through.
    if (bytes[1] == 0 && IsSetOn(style.UpperLine)) bytes[1] = 3;
    bytes[2] = ByteOr0(style.CharBorder);
    const uint16_t pattern = style.Pattern;
    // Patterns above 100 are stored less 100, up to 255: 130 gives 30, and reading adds the 100
    // again. Patterns 1 to 100 all become 1.
    bytes[3] = pattern == unset::kWord || pattern == 0 ? 0
               : pattern > 100                        ? static_cast<uint8_t>(std::min(pattern - 100, 255))
                                                      : 1;
    // An unset colour is written as 0, which reads back as black and no longer as unset.
    bytes[4] = style.CharColor == unset::kColor ? 0 : CodeOfColour(style.CharColor);
    bytes[5] = style.DecoColor == unset::kColor ? 0 : CodeOfColour(style.DecoColor);
    bytes[6] = RotationCode(style.RotateAngle);
    bytes[7] = 0;
    bytes[8] = FlagSet(style.StyleWord2, 2) ? 1 : 0;
    bytes[9] = FlagSet(style.StyleWord2, 0) ? 1 : 0;
    const bool edge = style.OpenFaceEdge != unset::kLong && style.OpenFaceEdge != 0;
    const bool face = style.OpenFacePattern != unset::kColor && style.OpenFacePattern != 0;
    // Open face needs both an edge and a pattern; one alone is written as 0.
    bytes[10] = edge && face ? 1 : 0;
    bytes[11] = ByteOr0(style.Reverse);
}

void ReadAttributes(const TextStyleRecord& record, CTextLayoutStyle& style) {
    const uint8_t* bytes = record.data() + kAttributesAt;
    style.UnderLine = bytes[0];
    if (bytes[1] == 1 || bytes[1] == 2) {
        style.StrikeThrough = 7;
    } else if (bytes[1] == 3) {
        style.UpperLine = 1;
    } else {
        style.StrikeThrough = 0;
    }
    style.CharBorder = bytes[2];
    style.Pattern = bytes[3] != 0 ? static_cast<uint16_t>(bytes[3] + 100) : 0;
    style.CharColor = ColourOfCode(bytes[4]);
    style.DecoColor = ColourOfCode(bytes[5]);
    // From here to the open face, a 0 byte leaves the style's own value in place instead of
    // clearing it.
    if (bytes[6] != 0) style.RotateAngle = static_cast<int16_t>(bytes[6] * 90);
    if (bytes[8] != 0) style.StyleWord2 = SetFlags(style.StyleWord2, 2);
    if (bytes[9] != 0) style.StyleWord2 = SetFlags(style.StyleWord2, 0);
    if (bytes[10] != 0) {
        // Only a flag was stored, so fixed values are used. Both are non-zero, as WriteAttributes
        // needs to see the flag again.
        style.OpenFaceEdge = 20;
        style.OpenFacePattern = 16;
    }
    style.Reverse = bytes[11];
}

}  // namespace

int32_t WriteTextStyleRecord(TextStyleRecord& record, const CTextLayoutStyle& style, const CDocPageLayout& page,
                             CDocSerializer& serializer) {
    // The helpers skip what is unset and count on finding zeros there. Bytes before the line
    // spacing are left alone, so a name already placed survives.
    std::fill(record.begin() + kLineSpacingAt, record.end(), uint8_t{0});
    WriteLineSpacing(record, style, page);
    WriteIndents(record, style, page);
    record[46] = IsSetOn(style.CommentLine) ? 1 : 0;
    record[47] = ByteOr0(style.ChainedLine);
    // The page layout keeps no default alignment: an unset alignment is written as 0.
    record[48] = ByteOr0(style.Alignment);
    // The grid is checked before the font block, so a refused style does not reach the serializer.
    // The record is then only partly filled.
    if (const int32_t grid = WriteGrid(record, style, page); grid != kOk) return grid;
    const FontIds ids{style.FontIds[0], style.FontIds[1], style.FontIds[2], style.FontIds[3]};
    if (const int32_t fonts = WriteFontIdBlock(std::span(record).subspan<kFontIdsAt, kFontIdBlockSize>(), ids,
                                               serializer);
        fonts != kOk) {
        return fonts;
    }
    WriteAttributes(record, style);
    record[84] = ByteOr0(style.RankLevel);
    // Written as 0 or 1 whatever non-zero value the style holds.
    record[85] = IsSetOn(style.ContentLine) ? 1 : 0;
    return kOk;
}

int32_t ReadTextStyleRecord(const TextStyleRecord& record, CTextLayoutStyle& style, std::u16string& name,
                            const CDocSerializer& serializer) {
    name = StyleNameOfField(std::span(record).subspan<kNameAt, kStyleNameFieldSize>());

    style.Kind = CTextLayoutStyle::kListedStyle;
    ReadLineSpacing(record, style);
    ReadIndents(record, style);
    // These bytes are copied as stored, so a 0 written for an unset value comes back as a plain 0.
    style.CommentLine = record[46];
    style.ChainedLine = record[47];
    style.Alignment = record[48];
    ReadGrid(record, style, serializer);
    const FontIds ids = ReadFontIdBlock(std::span(record).subspan<kFontIdsAt, kFontIdBlockSize>(), serializer);
    std::copy(ids.begin(), ids.end(), style.FontIds);
    ReadAttributes(record, style);
    style.RankLevel = record[84];
    // As in ReadStyleFlags, a 0 does not clear a flag that is already set.
    if (record[85] != 0) style.ContentLine = 1;
    return kOk;
}

// May run before or after WriteTextStyleRecord, since the two touch separate bytes.
void PutStyleName(TextStyleRecord& record, std::string_view cp932Name) {
    PutStyleNameField(std::span(record).subspan<kNameAt, kStyleNameFieldSize>(), cp932Name);
}

}  // namespace vlk::settings_records
