#pragma once
// The record of a text-layout (paragraph) style: paragraph settings (spacing before and after,
// line length, indents, alignment, tab stops, line spacing, outline rank) followed by the
// character part that an area format has as well. A style states only what it sets: every
// field starts at its unset marker (0xFF, 0xFFFF, 0x8000, 0x7FFFFFFF or 0xFFFFFFFF), at which
// the paragraph inherits from the page style and the document page layout.

#include <cstddef>
#include <cstdint>
#include <span>

#include "control/styles/font_id_comparison.h"

namespace vlk {

struct CTextLayoutStyle {
    static constexpr uint32_t kSize = 384;

    // Values of Kind.
    static constexpr uint8_t kUnlistedStyle = 1;  // the two footnote styles
    static constexpr uint8_t kListedStyle = 2;

    uint8_t Kind;
    uint16_t StyleWord2;
    // Unit codes of the style dialogs.
    uint8_t CharSizeUnit;
    uint8_t CharSpaceUnit;
    uint8_t BaseShiftUnit;
    uint8_t IndentUnit;
    uint8_t LineSpacingUnit;
    uint8_t ParaSpaceUnit;
    uint8_t TabUnitCode;
    uint8_t StyleFlag11;
    int32_t StyleValue12;
    uint8_t ParaTopSpaceMode;  // 1 absolute (1/100 mm), otherwise tenths of a line
    uint8_t ParaBottomSpaceMode;
    int32_t ParaTopSpace;
    int32_t ParaBottomSpace;
    uint8_t LineLengthMode;  // 0 when LineLength applies
    int16_t LineLength;      // in half characters
    uint8_t IndentMode;      // 1 absolute (1/100 mm), otherwise in characters
    int32_t IndentHead;
    int32_t IndentEnd;
    int32_t IndentHeadShiftBase;  // the head shift is this value minus IndentHead
    int32_t IndentEndShiftBase;   // the end shift is IndentEnd minus this value
    uint8_t Alignment;
    uint8_t LineEndType;
    uint8_t TabKinds[32];
    uint8_t TabCount;
    uint8_t TabPosMode;  // 1 absolute positions (1/100 mm), 0 in characters
    int32_t TabPositions[32];
    uint8_t TabUnit;
    int32_t TabWidth;
    uint8_t LineSpacingType;  // 8 absolute, 9 relative
    int32_t LineSpacing;      // 1/100 mm for type 8, tenths for type 9
    uint8_t StyleFlag232;
    int32_t StyleValue236;
    uint8_t ContentLine;
    uint8_t ChainedLine;
    uint8_t CommentLine;
    uint8_t RankLevel;  // outline rank
    int32_t CharSize;
    int16_t FontIds[4];  // Japanese, kana, roman, numeric
    uint8_t BasePosition;
    uint8_t BaseShiftMode;  // 1 absolute, 0 relative
    int16_t BaseShift;      // stored with the opposite sign of the reported value
    uint8_t CharSpaceMode;  // 1 absolute (1/100 mm), 0 relative (1/1024 of the character width)
    int32_t CharSpace;
    uint8_t StyleFlag268;
    uint8_t CharAdjustment;
    uint8_t ProhibitDivide;
    uint8_t AsideDot;
    uint8_t StyleFlag272;
    uint16_t CharHRatio;
    uint16_t CharVRatio;
    int16_t SlantHAngle;
    int16_t SlantVAngle;
    int32_t BoldEdge;
    int32_t OpenFaceEdge;
    uint32_t OpenFacePattern;
    int16_t RotateAngle;
    uint16_t Shadow;
    uint32_t ShadowColor;
    uint8_t Reverse;
    uint8_t UpperLine;
    int32_t UpperLineValue;
    uint8_t UnderLine;
    int32_t UnderLineValue;
    uint8_t StrikeThrough;
    int32_t StrikeThroughValue;
    uint16_t Pattern;
    uint32_t PatternValue;
    uint8_t CharBorder;
    int32_t CharBorderValue;
    uint32_t CharColor;
    uint32_t DecoColor;
    int32_t AreaValue320;
    int32_t AreaValue324;
    uint8_t Abhesion;
    uint8_t LineBreakFlag;
    uint8_t Hyphenation;
    uint8_t LineJustify;
    uint8_t Wordwrap;
    int32_t HyphenationMargin;
    uint8_t AreaFlag340;
    uint8_t JESpace;
    uint8_t AreaFlag342;
    uint8_t ForbiddenMode;
    uint8_t HangingMode;
    uint8_t PackingMode;
    uint8_t ParenOverlap;  // reset only: neither copied nor compared
    uint8_t AreaFlags347[5];

    // The little-endian image of the record as laid out here (exactly kSize bytes); false for
    // another size.
    [[nodiscard]] bool ReadFrom(std::span<const uint8_t> image);
    [[nodiscard]] bool WriteTo(std::span<uint8_t> image) const;
};

static_assert(sizeof(CTextLayoutStyle) == CTextLayoutStyle::kSize);
static_assert(offsetof(CTextLayoutStyle, StyleFlag232) == 232 && offsetof(CTextLayoutStyle, StyleValue236) == 236 &&
              offsetof(CTextLayoutStyle, StyleFlag268) == 268 && offsetof(CTextLayoutStyle, StyleFlag272) == 272);

// Kind 2, StyleWord2 0xFFFF, the unit codes 2, 4, 4, 4, 0, 4, 4 and every other field unset.
void ResetTextLayoutStyle(CTextLayoutStyle& style);
// The same with CharSizeUnit 0: the state a stored style is decoded over.
void PrepareReadTextLayoutStyle(CTextLayoutStyle& style);
// Member-wise copy of every field but ParenOverlap; a copy onto itself does nothing.
void CopyTextLayoutStyle(CTextLayoutStyle& target, const CTextLayoutStyle& source);
// Every field but the font ids, the four decoration values, LineBreakFlag and ParenOverlap; of
// the tab stops only the first TabCount (at most 32).
bool EqualTextLayoutStyleFields(const CTextLayoutStyle& a, const CTextLayoutStyle& b);
// EqualTextLayoutStyleFields and the font ids by their font records.
bool EqualTextLayoutStyle(const CTextLayoutStyle& a, const CTextLayoutStyle& b, const IFontRecordSource& fonts);

}  // namespace vlk
