// Field types and the EQ and SYMBOL instructions of RTF fields.
#include <gtest/gtest.h>

#include "control/rtf/rtf_field_instructions.h"

namespace vlk {
namespace {

TEST(RtfFieldInstructions, FirstWordGivesTheType) {
    // Leading blanks are passed over, and the type is decided by the first word alone.
    EXPECT_EQ(RtfFieldType(" EQ \\o"), kRtfFieldEq);
    EXPECT_EQ(RtfFieldType("eq"), kRtfFieldEq);
    EXPECT_EQ(RtfFieldType("Eq"), 0) << "mixed case names no field";
    EXPECT_EQ(RtfFieldType("SYMBOL 65"), kRtfFieldSymbol);
    EXPECT_EQ(RtfFieldType("=1+1"), 1);
    EXPECT_EQ(RtfFieldType("page"), 11);
    // 0 is the answer for a word that is not in the list of fields, so it can't serve as a type.
    EXPECT_EQ(RtfFieldType("FORMTEXT"), 0);
}

TEST(RtfFieldInstructions, EqRubyAndEvenSpacing) {
    const auto ruby = ParseEqInstruction("EQ \\o\\ac(\\s\\up 10(kan),KAN)");
    ASSERT_TRUE(ruby);
    EXPECT_EQ(ruby->alignment, 0);
    EXPECT_EQ(ruby->ruby, "kan");
    EXPECT_EQ(ruby->base, "KAN");
    EXPECT_FALSE(ruby->evenSpacing);

    // The ruby is three ASCII blanks and one double-byte blank of code page 932 (0x81 0x40). The
    // double-byte one counts once, so the blanks are 4 and not 5.
    const auto even = ParseEqInstruction("eq \\o\\ad(\\s\\up 0(   \x81\x40),ab)");
    ASSERT_TRUE(even);
    EXPECT_TRUE(even->evenSpacing);
    EXPECT_EQ(even->blankCount, 4);

    // A longer ruby is cut to 99 bytes and the instruction is still accepted.
    const auto cut = ParseEqInstruction("EQ \\o\\al(\\s\\up 1(" + std::string(120, 'r') + "),b)");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->ruby.size(), 99u);

    EXPECT_FALSE(ParseEqInstruction("EQ \\f(1,2)"));
    // Missing closing brackets reject the whole instruction; no partial ruby is returned.
    EXPECT_FALSE(ParseEqInstruction("EQ \\o\\ac(\\s\\up 10(kan"));
}

TEST(RtfFieldInstructions, SymbolCodeFontAndSize) {
    const auto symbol = ParseSymbolInstruction("SYMBOL 0x81a0 \\f \"IPAMincho\" \\s 12");
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->code, 0x81A0u);
    EXPECT_EQ(symbol->fontName, "IPAMincho");
    // The instruction gives points and the result holds half points: 12 becomes 24.
    EXPECT_EQ(symbol->sizeHalfPoints, 24);
    EXPECT_EQ(ParseSymbolInstruction("SYMBOL 65")->code, 65u);
    // The code is required, so a font alone gives no symbol.
    EXPECT_FALSE(ParseSymbolInstruction("SYMBOL \\f \"x\""));
}

}  // namespace
}  // namespace vlk
