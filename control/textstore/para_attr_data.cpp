/*
 * Turns the entry units of one attribute block into a CParaAttrData record. ReadParaAttrBlock has
 * ReadParaAttrBlockUnits copy the entries out of the store, then hands them to
 * ReadParaAttrEntries, which walks them as key, count, values. A key's count is checked before its
 * values are indexed, so ApplyKey and ReadTabs can use fixed offsets into them. The record always
 * starts from Reset, so a field no entry touched still reads as unset, and a later entry for the
 * same key overwrites an earlier one.
 */
#include "control/textstore/para_attr_data.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/textstore/attr_block.h"
#include "control/textstore/attr_value_packers.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr uint16_t kAnchorKeyFirst = 128;
constexpr uint16_t kAnchorKeyLast = 134;
// The frame around the entries: 0x1C, 16, length (2 units) before; 0xFFFF, 0 are entries.
constexpr int32_t kBlockHeadUnits = 4;
// Head and tail are both taken off the block length to get the entry count, so they must match the
// frame as stored.
constexpr int32_t kBlockTailUnits = 4;

using plat::LowByte;
int16_t Signed(char16_t unit) { return static_cast<int16_t>(static_cast<uint16_t>(unit)); }
uint32_t Joined(const char16_t* low) { return plat::JoinHalves(low[0], low[1]); }
uint32_t OnOff(char16_t unit) { return unit != 0 ? CParaAttrData::kSwitchOn : CParaAttrData::kSwitchOff; }

// The fixed count of a known key; -1 for a key read by its own rule, 0 for an unknown key.
int32_t KeyCount(uint16_t key) {
    // These counts are what makes the fixed indexes in ApplyKey legal: a key that reads v[4], such
    // as 3 or 38, must have at least 5 here. A new key needs its count here and its case there;
    // without the count it is skipped as unknown.
    switch (key) {
        case 2: return 3;
        case 3: return 5;
        case 20: case 21: case 22: case 24: case 33: case 34: case 35: case 80: return 2;
        case 32: return 4;
        case 38: return 5;
        case 42: return -1;
        case 62: return 3;
        case 0: case 1: case 4: case 5: case 6: case 8: case 9: case 10: case 11: case 12: case 13: case 14:
        case 15: case 16: case 17: case 18: case 19: case 23: case 36: case 37: case 44: case 45: case 46:
        case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58:
        case 59: case 60: case 61: case 63: case 64:
            return 1;
        default: return 0;
    }
}

// The unpacked flag goes to the switch at shift and the number to value, so one pair of units
// fills both halves of a setting.
void ReadFlagged(const char16_t* v, uint32_t shift, int32_t& value, uint32_t& switches) {
    bool absolute = false;
    UnpackFlagged31(v, absolute, value);
    CParaAttrData::SetSwitch(switches, shift, absolute ? CParaAttrData::kSwitchOn : CParaAttrData::kSwitchOff);
}

// Key 42: {switch, n, n pairs of kind and position}; the count must match n.
bool ReadTabs(const char16_t* v, int32_t count, CParaAttrData& d) {
    if (count < 2) return false;
    const int32_t n = v[1];
    // With n = 3 the entry must hold 2 + 6 = 8 values. Both checks come before the first write, so
    // a refused entry leaves the record as it was.
    if (count != 2 + 2 * n) return false;
    CParaAttrData::SetSwitch(d.Switches1, CParaAttrData::kTabShift, OnOff(v[0]));
    // Only the copy is capped; the count was matched against the full n, so an entry with 40 stops
    // is accepted and its last 8 are dropped.
    const int32_t kept = std::min(n, CParaAttrData::kMaxTabs);
    d.TabCount = static_cast<uint16_t>(kept);
    for (int32_t i = 0; i < kept; ++i) {
        d.TabKinds[i] = LowByte(v[2 + 2 * i]);
        d.TabPositions[i] = Signed(v[3 + 2 * i]);
    }
    return true;
}

// Applies a known key whose count has been checked.
void ApplyKey(uint16_t key, const char16_t* v, CParaAttrData& d) {
    uint32_t& s1 = d.Switches1;
    switch (key) {
        case 0: d.StyleId = Signed(v[0]); break;
        case 1: d.CharSize = v[0]; break;
        case 2:
            d.LineValue = v[2];
            // A zero first value makes v[2] a character count (state 1). Otherwise it is a spacing
            // (state 2), and v[1] then decides the absolute bit, which state 1 leaves untouched.
            if (v[0] == 0) {
                CParaAttrData::SetSwitch(s1, CParaAttrData::kLineLengthShift, 1);
            } else {
                CParaAttrData::SetSwitch(s1, CParaAttrData::kLineLengthShift, 2);
                s1 = v[1] != 0 ? (s1 | CParaAttrData::kSpacingAbsoluteBit) : (s1 & ~CParaAttrData::kSpacingAbsoluteBit);
            }
            break;
        case 3:
            for (int32_t slot = 0; slot < CParaAttrData::kSlotCount; ++slot) {
                d.FontIds[slot] = Signed(v[slot]);
                // v[4] packs two bits a slot, bold in the low byte and italic in the high byte,
                // stored one higher than the field. With v[4] = 0x0006, slot 0 gives 2 - 1 = 1
                // (on), slot 1 gives 1 - 1 = 0 (off), and slots 2 and 3 give -1 (unset).
                d.BoldSwitches[slot] = static_cast<int8_t>(((v[4] >> (2 * slot)) & 3) - 1);
                d.ItalicSwitches[slot] = static_cast<int8_t>(((v[4] >> (8 + 2 * slot)) & 3) - 1);
            }
            break;
        case 4: d.CharHRatio = v[0]; break;
        case 5: d.CharVRatio = v[0]; break;
        case 6: d.SlantHAngle = v[0]; break;
        case 8: d.BoldEdge = LowByte(v[0]); break;
        case 9: d.OpenFaceEdge = LowByte(v[0]); break;
        case 10: d.OpenFacePattern = LowByte(v[0]); break;
        case 11: d.ParaValue34 = v[0]; break;
        case 12: CParaAttrData::SetSwitch(s1, CParaAttrData::kReverseShift, OnOff(v[0])); break;
        case 13: d.UnderLine = LowByte(v[0]); break;
        case 14: d.UpperLine = LowByte(v[0]); break;
        case 15: d.StrikeThrough = LowByte(v[0]); break;
        case 16: d.CharBorder = LowByte(v[0]); break;
        case 17: d.Pattern = v[0]; break;
        case 18: d.Shadow = v[0]; break;
        case 19: d.ParaValue44 = v[0]; break;
        case 20: d.CharColor = Joined(v); break;
        case 21: d.DecoColor = Joined(v); break;
        case 22: d.ShadowColor = Joined(v); break;
        case 23: d.BasePosition = LowByte(v[0]); break;
        case 24:
            CParaAttrData::SetSwitch(s1, CParaAttrData::kBaseShiftUnitShift, OnOff(v[0]));
            d.BaseShift = Signed(v[1]);
            break;
        case 32:
            d.LineSpacingType = LowByte(v[0]);
            d.LineSpacing = v[1];
            d.LineSpaceMode = LowByte(v[2]);
            d.LineSpace = v[3];
            break;
        case 33: ReadFlagged(v, CParaAttrData::kLineGapShift, d.LineGap, s1); break;
        case 34: ReadFlagged(v, CParaAttrData::kTopSpaceShift, d.ParaTopSpace, s1); break;
        case 35: ReadFlagged(v, CParaAttrData::kBottomSpaceShift, d.ParaBottomSpace, s1); break;
        case 36: d.Alignment = LowByte(v[0]); break;
        case 37: d.LineEndType = LowByte(v[0]); break;
        case 38:
            CParaAttrData::SetSwitch(s1, CParaAttrData::kIndentShift, OnOff(v[0]));
            // One switch covers all four indents, so they are written together.
            for (int32_t i = 0; i < 4; ++i) d.Indents[i] = Signed(v[1 + i]);
            break;
        case 44: CParaAttrData::SetSwitch(s1, CParaAttrData::kChainedLineShift, OnOff(v[0])); break;
        case 45: CParaAttrData::SetSwitch(s1, CParaAttrData::kCommentLineShift, OnOff(v[0])); break;
        case 46: d.ContentLine = v[0]; break;
        case 48: d.AreaValue320 = v[0]; break;
        case 49: d.AreaValue324 = v[0]; break;
        case 50: CParaAttrData::SetSwitch(s1, CParaAttrData::kAbhesionShift, OnOff(v[0])); break;
        case 51: d.ParaValue192 = LowByte(v[0]); break;
        case 52: CParaAttrData::SetSwitch(s1, CParaAttrData::kHyphenationShift, OnOff(v[0])); break;
        case 53: CParaAttrData::SetSwitch(s1, CParaAttrData::kAreaFlag240Shift, OnOff(v[0])); break;
        case 54: CParaAttrData::SetSwitch(s1, CParaAttrData::kStoredOnly28Shift, OnOff(v[0])); break;
        case 55: case 56: case 57: case 58: case 59:
            // The shift follows from the key: 55 gives 0, 58 gives 6, 59 gives 8. Key 61 would
            // give 12 by this rule, but its switch sits at 10, hence its own case.
            CParaAttrData::SetSwitch(d.Switches2, 2u * (key - 55u), OnOff(v[0]));
            break;
        case 61: CParaAttrData::SetSwitch(d.Switches2, CParaAttrData::kStoredOnly10Shift, OnOff(v[0])); break;
        case 60: d.PackingMode = LowByte(v[0]); break;
        case 62:
            d.ParenOverlapOff = LowByte(v[0]);
            d.AreaFlag348 = LowByte(v[1]);
            d.AreaFlag349 = LowByte(v[2]);
            break;
        case 63: d.AreaFlag350 = LowByte(v[0]); break;
        case 64: d.AreaFlag351 = LowByte(v[0]); break;
        case 80:
            d.RankLevel = v[0];
            d.BaseStyleId = Signed(v[1]);
            break;
        default: break;
    }
}

}  // namespace

// Clearing the two switch words is what unsets the indents, tabs, gaps and spaces; their values
// are not written here and must not be read until their switch is set.
void CParaAttrData::Reset() {
    StyleId = -1;
    CharSize = 0;
    std::fill(std::begin(FontIds), std::end(FontIds), int16_t{-1});
    std::fill(std::begin(BoldSwitches), std::end(BoldSwitches), int8_t{-1});
    std::fill(std::begin(ItalicSwitches), std::end(ItalicSwitches), int8_t{-1});
    CharHRatio = 0;
    CharVRatio = 0;
    SlantHAngle = 0x8000;
    SlantVAngle = 0x8000;
    BoldEdge = 255;
    OpenFaceEdge = 255;
    // ApplyKey stores only a low byte here, at most 255, so 0xFFFF cannot be mistaken for a value
    // that was read. The same holds for PackingMode.
    OpenFacePattern = 0xFFFF;
    ParaValue34 = 0x8000;
    UnderLine = 255;
    UpperLine = 255;
    StrikeThrough = 255;
    CharBorder = 255;
    Pattern = 0xFFFF;
    Shadow = 0xFFFF;
    ParaValue44 = 0xFFFF;
    CharColor = 0xFFFFFFFF;
    DecoColor = 0xFFFFFFFF;
    ShadowColor = 0xFFFFFFFF;
    BasePosition = 255;
    LineSpacingType = 255;
    Alignment = 255;
    LineEndType = 255;
    AreaValue320 = 0;
    AreaValue324 = 0x8000;
    ParaValue192 = 255;
    PackingMode = 0xFFFF;
    ParenOverlapOff = 255;
    AreaFlag348 = 255;
    AreaFlag349 = 255;
    AreaFlag350 = 255;
    AreaFlag351 = 255;
    ContentLine = 0xFFFF;
    RankLevel = 0xFFFF;
    BaseStyleId = -1;
    AnchorBits = 0;
    Switches1 = 0;
    Switches2 = 0;
}

std::unique_ptr<CParaAttrData> AllocateParaAttrData() {
    std::unique_ptr<CParaAttrData> data(new (std::nothrow) CParaAttrData);
    // Plain new leaves the fields uninitialised, so the record is reset before the caller sees it.
    if (data != nullptr) data->Reset();
    return data;
}

int32_t ReadParaAttrEntries(const char16_t* units, int32_t count, CParaAttrData& data) {
    data.Reset();
    int32_t read = 0;
    int32_t at = 0;
    // A key and its count need two units; a single unit left at the end is ignored.
    while (count - at >= 2) {
        const uint16_t key = units[at];
        const int32_t n = units[at + 1];
        if (key == CAttrBlock::kEndKey) break;
        const char16_t* values = units + at + 2;
        // With count = 10 and at = 4, the key and count take units 4 and 5, leaving 4 values, so n
        // = 5 ends the reading.
        if (n > count - at - 2) break;  // an entry running past the block
        // Stepping on before the key is looked at lets every continue below land on the next
        // entry.
        at += 2 + n;
        // Anchor keys count by presence alone: their values are skipped whatever their number. Key
        // 130 sets bit 2, adding 4 to AnchorBits.
        if (key >= kAnchorKeyFirst && key <= kAnchorKeyLast) {
            data.AnchorBits = static_cast<uint16_t>(data.AnchorBits | (1u << (key - kAnchorKeyFirst)));
            read = 1;
            continue;
        }
        const int32_t expected = KeyCount(key);
        // An unknown key is stepped over by its own count and does not make the result 1.
        if (expected == 0) continue;
        if (expected < 0) {
            if (!ReadTabs(values, n, data)) break;
        } else {
            if (n != expected) break;
            ApplyKey(key, values, data);
        }
        read = 1;
    }
    return read;
}

int32_t ReadParaAttrBlockUnits(const CAttrBlock& block, CTextStore& store, std::vector<char16_t>& units) {
    units.clear();
    if (!block.IsAttached()) return 0;
    // A length of 20 leaves 12 entry units. A length below 8 cannot hold the frame and is refused.
    const int32_t entries = block.Length() - kBlockHeadUnits - kBlockTailUnits;
    if (entries < 0) return 0;
    try {
        units.resize(static_cast<size_t>(entries));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // A block with no entries skips the store and still succeeds with units empty. A short read
    // drops everything, so half-filled units never reach the parser.
    if (entries > 0 && store.GetChars(block.Position() + kBlockHeadUnits, entries, units.data()) != entries) {
        units.clear();
        return 0;
    }
    return 1;
}

int32_t ReadParaAttrBlock(const CAttrBlock& block, CTextStore& store, CParaAttrData& data) {
    // ReadParaAttrEntries resets too, but is not reached when the block cannot be read; this keeps
    // old settings from surviving that failure.
    data.Reset();
    std::vector<char16_t> units;
    if (ReadParaAttrBlockUnits(block, store, units) == 0) return 0;
    return ReadParaAttrEntries(units.data(), static_cast<int32_t>(units.size()), data);
}

}  // namespace vlk
