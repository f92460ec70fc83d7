#pragma once
// The paragraph settings of one attribute block, read into a plain record that the area
// contexts fold into their character formats. "Switch" fields are two bits of Switches1 or
// Switches2: 0 unset, 1 off (or relative), 2 on (or absolute).
// Fields reset by Reset carry an unset marker; the others are valid only with their switch or
// sibling byte (LineSpacingType for the line space).

#include <cstdint>
#include <memory>
#include <vector>

namespace vlk {

class CAttrBlock;
class CTextStore;

struct CParaAttrData {
    static constexpr int32_t kSlotCount = 4;  // Japanese, kana, roman, numeric
    static constexpr int32_t kMaxTabs = 32;
    static constexpr int16_t kFontSameAsSlot0 = -2;
    static constexpr int16_t kFontSameAsSlot2 = -3;

    int16_t StyleId;             // paragraph style; -1 unset
    uint16_t CharSize;           // 0 unset
    uint16_t LineValue;          // characters per line (line-length state 1) or spacing (state 2)
    int16_t FontIds[kSlotCount];  // -1 unset, -2 same as slot 0, -3 same as slot 2
    int8_t BoldSwitches[kSlotCount];    // -1 unset, 0 off, 1 on
    int8_t ItalicSwitches[kSlotCount];  // as BoldSwitches
    uint16_t CharHRatio;         // percent; 0 unset
    uint16_t CharVRatio;         // percent; 0 unset
    uint16_t SlantHAngle;        // 0x8000 unset
    uint16_t SlantVAngle;        // 0x8000 unset; no key sets it
    uint8_t BoldEdge;            // 255 unset
    uint8_t OpenFaceEdge;        // 255 unset
    uint16_t OpenFacePattern;    // low byte; 0xFFFF unset
    uint16_t ParaValue34;        // kept, read by no area operation; 0x8000 unset
    uint8_t UnderLine;           // kinds; 255 unset
    uint8_t UpperLine;
    uint8_t StrikeThrough;
    uint8_t CharBorder;
    uint16_t Pattern;            // <= 100 density percent, > 100 pattern number + 100; 0xFFFF unset
    uint16_t Shadow;             // 0xFFFF unset
    uint16_t ParaValue44;        // kept, read by no area operation; 0xFFFF unset
    uint32_t CharColor;          // 0xFFFFFFFF unset
    uint32_t DecoColor;
    uint32_t ShadowColor;
    uint8_t BasePosition;        // 255 unset
    int16_t BaseShift;           // with the base-shift switch
    uint8_t LineSpacingType;     // 255 unset; also marks the line space present
    uint8_t LineSpaceMode;
    uint16_t LineSpacing;
    uint16_t LineSpace;
    int32_t LineGap;             // with the line-gap switch
    int32_t ParaTopSpace;        // with the top-space switch
    int32_t ParaBottomSpace;     // with the bottom-space switch
    uint8_t Alignment;           // 255 unset
    uint8_t LineEndType;         // justification of the line end; 255 unset
    int16_t Indents[4];          // head, end, head shift base, end shift base; with the indent switch
    uint16_t TabCount;           // with the tab switch
    uint8_t TabKinds[kMaxTabs];
    int16_t TabPositions[kMaxTabs];
    uint16_t AreaValue320;       // 0 unset
    uint16_t AreaValue324;       // 0x8000 unset
    uint8_t ParaValue192;        // kept, read by no area operation; 255 unset
    uint16_t PackingMode;        // low byte; 0xFFFF unset
    uint8_t ParenOverlapOff;     // 255 unset
    uint8_t AreaFlag348;         // 255 unset (key 62, second value)
    uint8_t AreaFlag349;         // 255 unset (key 62, third value)
    uint8_t AreaFlag350;         // 255 unset (key 63)
    uint8_t AreaFlag351;         // 255 unset (key 64)
    uint16_t ContentLine;        // 0xFFFF unset
    uint16_t RankLevel;          // 0xFFFF unset
    int16_t BaseStyleId;         // style used when StyleId is -1
    uint16_t AnchorBits;         // bit k: anchor key 128 + k present
    uint32_t Switches1;
    uint32_t Switches2;

    // Shifts of the switches in Switches1.
    static constexpr uint32_t kLineLengthShift = 0;  // 1 count, 2 pitch
    static constexpr uint32_t kSpacingAbsoluteBit = 1u << 2;
    static constexpr uint32_t kReverseShift = 4;
    static constexpr uint32_t kBaseShiftUnitShift = 6;
    static constexpr uint32_t kLineGapShift = 8;
    static constexpr uint32_t kTopSpaceShift = 10;
    static constexpr uint32_t kBottomSpaceShift = 12;
    static constexpr uint32_t kIndentShift = 14;
    static constexpr uint32_t kTabShift = 16;
    static constexpr uint32_t kChainedLineShift = 18;
    static constexpr uint32_t kCommentLineShift = 20;
    static constexpr uint32_t kAbhesionShift = 22;
    static constexpr uint32_t kHyphenationShift = 24;
    static constexpr uint32_t kAreaFlag240Shift = 26;
    static constexpr uint32_t kStoredOnly28Shift = 28;
    // Shifts of the switches in Switches2.
    static constexpr uint32_t kJESpaceShift = 0;
    static constexpr uint32_t kAreaFlag342Shift = 2;
    static constexpr uint32_t kStoredOnly4Shift = 4;
    static constexpr uint32_t kForbiddenModeShift = 6;
    static constexpr uint32_t kHangingModeShift = 8;
    static constexpr uint32_t kStoredOnly10Shift = 10;

    static constexpr uint32_t kSwitchUnset = 0;
    static constexpr uint32_t kSwitchOff = 1;  // also "relative"
    static constexpr uint32_t kSwitchOn = 2;   // also "absolute"

    // Every field with an unset marker back to it; the others are left as they are.
    void Reset();

    friend bool operator==(const CParaAttrData&, const CParaAttrData&) = default;

    static uint32_t GetSwitch(uint32_t word, uint32_t shift) { return (word >> shift) & 3u; }
    static void SetSwitch(uint32_t& word, uint32_t shift, uint32_t value) {
        word = (word & ~(3u << shift)) | ((value & 3u) << shift);
    }
};

// A new record, reset; null when memory runs out.
[[nodiscard]] std::unique_ptr<CParaAttrData> AllocateParaAttrData();

// Resets data, then reads the entries {key, count, values...} of an attribute block held in
// units (the entries without the block's frame); 1 when at least one known key was read. A
// known key with a count other than its own stops the reading; the values read stay. A tab
// key announcing more than kMaxTabs stops keeps the first kMaxTabs.
[[nodiscard]] int32_t ReadParaAttrEntries(const char16_t* units, int32_t count, CParaAttrData& data);

// The entry units of the block the cursor is attached to (without the block's frame); 0 with
// units empty when the cursor is not attached or the block cannot be read.
[[nodiscard]] int32_t ReadParaAttrBlockUnits(const CAttrBlock& block, CTextStore& store, std::vector<char16_t>& units);

// ReadParaAttrEntries over the block the cursor is attached to in store; 0 when the cursor is
// not attached or the block cannot be read.
[[nodiscard]] int32_t ReadParaAttrBlock(const CAttrBlock& block, CTextStore& store, CParaAttrData& data);

}  // namespace vlk
