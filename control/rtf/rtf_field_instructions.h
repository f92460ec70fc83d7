#pragma once
// The instructions of RTF fields as the reader uses them: the field type of an instruction's
// first word, and the parts of EQ (ruby and evenly spaced text) and SYMBOL instructions. The
// instructions are the field's 8-bit text (code page 932).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

// Field types: 0 unknown (its result is skipped), 1 "=", 2 EQ, 3 HYPERLINK, 4 IF, 5 PAGEREF,
// 6 REF, 7 SEQ, 8 SYMBOL, 9 TIME, 10 TOC, 11 every other field name.
inline constexpr int32_t kRtfFieldEq = 2;
inline constexpr int32_t kRtfFieldSymbol = 8;
int32_t RtfFieldType(std::string_view instruction);

struct RtfEqField {
    int32_t alignment = 0;     // "\ac" 0, "\al" 1, "\ar" 2, "\ad" 3
    std::string ruby;          // cut at 99 bytes
    std::string base;
    bool evenSpacing = false;  // "\ad" with a ruby part of blanks only
    int32_t blankCount = 0;
};
// The ruby of "EQ \o\ac(\s\up n(ruby),base)"; nullopt for any other shape.
std::optional<RtfEqField> ParseEqInstruction(std::string_view instruction);

struct RtfSymbolField {
    uint32_t code = 0;
    std::string fontName;
    int32_t sizeHalfPoints = 0;  // 0 when not given
};
// "SYMBOL code \f "font" \s points"; nullopt without a code.
std::optional<RtfSymbolField> ParseSymbolInstruction(std::string_view instruction);

}  // namespace vlk
