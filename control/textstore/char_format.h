#pragma once
// The character format records of the area contexts and the merges that fold a paragraph's
// attribute data and character attribute records into them. A format is built in levels: each
// level starts as a copy of the level above it and takes every field its source sets; a source
// field at its unset marker changes nothing.

#include <cstdint>

namespace vlk {

struct CParaAttrData;
struct CTextAttrRecord;

// The short character format: the head of CCharFormat, as layout and the converters take it.
struct CShortCharFormat {
    int32_t CharSize;
    int16_t CommonFont;      // the font of all four slots when FormatFlags has kOneFont
    int16_t StyleFormatId;   // character style; -1 none
    int32_t CharSpace;       // with CharSpaceGiven
    int16_t CharHRatio;      // per mille
    int16_t CharVRatio;      // per mille
    int16_t RotateAngle;     // tenths of a degree
    int16_t BaseShift;       // per mille of the size unless BaseShiftAbsolute
    uint8_t BasePosition;
    uint8_t ProhibitDivide;
    uint8_t Adjustment;
    uint8_t JESpace;
    uint8_t AreaFlag342;     // the switch stored after JESpace
    uint8_t Closeness;
    uint8_t ProhibitDivideCopy;
    uint8_t ClosenessOption;       // 1 or 2
    uint8_t ProhibitDivideOption;  // 1 or 2
    uint8_t DecorationsPresent;    // some level sets a decoration
    uint8_t CharSpaceGiven;
    uint8_t CharSpaceMode;         // 1 absolute

    friend bool operator==(const CShortCharFormat&, const CShortCharFormat&) = default;
};

struct CCharFormat : CShortCharFormat {
    static constexpr int32_t kSlotCount = 4;
    static constexpr uint8_t kSwitchUnset = 255;

    int32_t BaseShiftAbsolute;   // 0: BaseShift is relative
    int16_t FontIds[kSlotCount];
    uint8_t Bold[kSlotCount];    // 255 unset
    uint8_t Italic[kSlotCount];  // 255 unset
    uint32_t FormatFlags;

    static constexpr uint32_t kOneFont = 1;    // CommonFont serves all slots
    static constexpr uint32_t kOneBold = 2;    // the four Bold switches agree
    static constexpr uint32_t kOneItalic = 4;  // the four Italic switches agree
    static constexpr uint32_t kChanged = 8;    // the level changes the layout

    friend bool operator==(const CCharFormat&, const CCharFormat&) = default;

    bool Changed() const { return (FormatFlags & kChanged) != 0; }
};

struct CCharEffects {
    int32_t SlantHAngle;      // tenths of a degree
    int32_t SlantVAngle;      // tenths of a degree
    int32_t BoldEdge;
    int32_t OpenFaceEdge;
    int32_t OpenFacePattern;  // EffectsPatternValue of the stored pattern
    int32_t CharColor;
    int32_t Shadow;
    int32_t ShadowColor;
};

struct CDecorations {
    int32_t PatternNumber;
    int32_t PatternDensity;  // per mille
    int32_t UnderLine;
    int32_t StrikeThrough;
    int32_t UpperLine;
    int32_t CharBorder;
    int32_t Reverse;
    int32_t DecoColor;
    int32_t DecoColorCopy;
    int32_t AsideDot;
    int32_t Mark;
};

// 160 bytes; the first 60 carry values, the rest stay zero.
struct CCharLayout {
    int32_t Reserved0[4];
    int32_t CharSize;         // 16
    int32_t CharHRatio;       // 20
    int32_t CharVRatio;       // 24
    int32_t SlantHAngle;      // 28
    int32_t SlantVAngle;      // 32
    int32_t BoldEdge;         // 36
    int32_t OpenFaceEdge;     // 40
    int32_t OpenFacePattern;  // 44
    int32_t Reserved48;
    int32_t RotateAngle;      // 52
    int32_t CharColor;        // 56
    int32_t Reserved60[25];
};
static_assert(sizeof(CCharLayout) == 160);

// The head of a format with a relative BaseShift made absolute (BaseShift * CharSize / 1000,
// held to the 16-bit range).
CShortCharFormat ShortFormatWithAbsoluteShift(const CCharFormat& format);
// Field kinds whose break characters keep the decorations of their own record.
bool IsDecoratedBreakField(int32_t kind);

// The short format of one character over the chain's format: the base shift made absolute,
// the character style when there is one (-1: none), and for a break character no decorations
// unless it carries its own record inside a decorated break field.
CShortCharFormat CharShortFormat(const CCharFormat& chain, int16_t charStyleId, bool breakChar, bool ownRecord,
                                 int32_t innermostFieldKind);

// The layout record of a format and its effects: size, ratios, slants, bold edge, open-face
// edge and pattern, rotation and colour at their places, the rest zero.
CCharLayout MakeCharLayout(const CCharFormat& format, const CCharEffects& effects);

// The layout record of one character. Otherwise: the effects of the character level merged
// with its own record (null or blank: none), size, ratios and rotation from its format. A break
// character: the size of the paragraph's format, the ratios of its own format, colour 0 but in
// a field of kind 65 its own record's colour when set, the rest zero.
CCharLayout BuildCharLayout(const CCharFormat& charFormat, const CCharEffects& charLevelEffects,
                            const CTextAttrRecord* own, const CCharFormat& paraFormat, bool breakChar,
                            int32_t innermostFieldKind);

// Every field 0.
void ClearDecorations(CDecorations& decorations);

// A pattern value (<= 100 density in percent, > 100 pattern number + 100) as the effects
// record keeps it: e <= 100 gives e * 10, else 1000 * (e / 100) + e % 100.
int32_t EffectsPatternValue(int32_t pattern);
// The same value split for the decoration record: a density in per mille, or a pattern number.
void SplitPattern(int32_t pattern, int32_t& number, int32_t& density);

// True for a horizontal ratio in percent off the 50 percent grid: it changes the layout.
inline bool RatioChangesLayout(int32_t percent) { return percent % 50 != 0; }

// A source's font of a slot: -3 takes slot 2, then -2 takes slot 0; -1 unset.
int16_t SharedSlotFont(const int16_t* ids, int32_t slot);

// Sets kOneFont with CommonFont, kOneBold and kOneItalic from the format's own slots: a flag is
// set when its four slots agree and cleared when they differ; unset slots (font id -1, switch
// 255 in all four) leave it as it was.
void UpdateFormatFlags(CCharFormat& format);

// The paragraph-data level of the format and of the effects.
void MergeParaDataFormat(CCharFormat& format, const CParaAttrData& data);
void MergeParaDataEffects(CCharEffects& effects, const CParaAttrData& data);
// The paragraph's decoration slots: line kinds, pattern, reverse and decoration colour.
void MergeParaDataDecorations(CDecorations& decorations, const CParaAttrData& data);

// A character level: an imposed run record, a field's record or a character's own record.
// Sets kChanged when the record changes the layout (closeness on, a new size, a horizontal
// ratio that is not a multiple of 50 percent).
void MergeCharRecordFormat(CCharFormat& format, const CTextAttrRecord& record);
void MergeCharRecordEffects(CCharEffects& effects, const CTextAttrRecord& record);
// Pattern, present line kinds, reverse, decoration colour, aside dot and mark of a record.
void MergeCharRecordDecorations(CDecorations& decorations, const CTextAttrRecord& record);

}  // namespace vlk
