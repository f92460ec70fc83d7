#pragma once
// The change record of the character attribute commands: the attributes one set command puts
// on a run of characters (each with its set flag), the font of each font slot, and the cancel
// flags of a removal; with the readers that turn the arguments of the character style object's
// SetCharAttribute and CancelCharAttribute into them.

#include <array>
#include <cstdint>

#include "control/editing/char_attr_commands.h"
#include "platform/text/font_description.h"

namespace kelto {
class CMacroArgs;
}

namespace vlk {

// The font slots of a character: 0 Japanese, 1 kana, 2 Roman, 3 numeric.
inline constexpr int32_t kCharFontSlots = 4;

// The kinds of a slot's font setting.
namespace font_setting {
inline constexpr int16_t kInvalid = -1;
inline constexpr int16_t kTableFont = 0;    // a font of the document's table: its bold and italic go
inline constexpr int16_t kItalic = 1;       // keyword: italic on, bold unset
inline constexpr int16_t kBold = 2;         // keyword: bold on, italic unset
inline constexpr int16_t kBoldItalic = 3;   // keyword: both on
inline constexpr int16_t kRegular = 4;      // keyword: both off
inline constexpr int16_t kServiceFont = 5;  // a face found by name: the character's emphasis kept
// The font ids of the special codes.
inline constexpr int16_t kNoFont = -1;
inline constexpr int16_t kFollowJapanese = -2;
inline constexpr int16_t kFollowRoman = -3;
}  // namespace font_setting

struct CCharAttrChange {
    // The value of each attribute the change sets, by its ECharAttrCommand. Spacing and shift
    // carry their unit (1 absolute, 0 relative); the shift is kept negated.
    static constexpr size_t kAttrCount = static_cast<size_t>(ECharAttrCommand::kBasePosition) + 1;
    std::array<CCharAttrValue, kAttrCount> values{};

    // Per font slot: the setting kind, the font id and the face description.
    std::array<int16_t, kCharFontSlots> fontKinds{-1, -1, -1, -1};
    std::array<int16_t, kCharFontSlots> fontIds{};
    std::array<plat::FontDescription, kCharFontSlots> fonts{};

    // The set flags: one bit per attribute (its ECharAttrCommand; kFont stays clear, the slots
    // carry fonts), then the slot bits and decoration replace.
    uint64_t setFlags = 0;
    static constexpr uint32_t kFontSlotBit = 32;     // + slot: the slot is set by a font
    static constexpr uint32_t kKeywordSlotBit = 36;  // + slot: the slot is set by a style keyword
    static constexpr uint32_t kDecoReplaceBit = 40;  // decorations this change leaves are reset

    bool Sets(ECharAttrCommand attr) const { return Has(static_cast<uint32_t>(attr)); }
    bool Has(uint32_t bit) const { return ((setFlags >> bit) & 1u) != 0; }
    bool SetsFontBySlot(int32_t slot) const { return Has(kFontSlotBit + static_cast<uint32_t>(slot)); }
    bool SetsKeywordBySlot(int32_t slot) const { return Has(kKeywordSlotBit + static_cast<uint32_t>(slot)); }
    bool SetsAnyFont() const { return ((setFlags >> kFontSlotBit) & 0xFu) != 0; }
    bool SetsAnyKeyword() const { return ((setFlags >> kKeywordSlotBit) & 0xFu) != 0; }
    const CCharAttrValue& Value(ECharAttrCommand attr) const { return values[static_cast<size_t>(attr)]; }

    // Copies the value into its field and raises its flag (kFont is not taken: SetSlotFont).
    void Set(ECharAttrCommand attr, const CCharAttrValue& value);
    // A font setting of one slot: kinds 0 and 5 raise the slot's font flag and keep the face,
    // keywords 1-4 its keyword flag (the slot's other flag goes); an invalid kind or slot
    // changes nothing.
    void SetSlotFont(int32_t slot, int16_t kind, int16_t id, const plat::FontDescription& face);
    void SetDecoReplace(bool on);
    bool Any() const { return setFlags != 0; }
};

// The cancel flags of a removal: one bit per ECharAttrCommand.
struct CCharAttrCancel {
    uint32_t flags = 0;
    void Set(ECharAttrCommand attr) { flags |= 1u << static_cast<uint32_t>(attr); }
    bool Has(ECharAttrCommand attr) const { return ((flags >> static_cast<uint32_t>(attr)) & 1u) != 0; }
    bool Any() const { return flags != 0; }
};

// Whether setting or cancelling the attribute lays out from the changed paragraph to the end.
bool IsWideCharAttr(ECharAttrCommand attr);

namespace char_attr_change {

// A relative spacing in percent as 1024ths of the character size, halves away from zero.
int32_t PercentToSpacing(int32_t percent);

// The 32 arguments of SetCharAttribute read into the change (an empty argument leaves its flag
// clear); the four font arguments are left to the caller, who decodes them against the
// document's font table (fontArgs gets whether each was given). When both spacing arguments
// are given the relative one wins, likewise for the shift. Conversion errors of the runtime go
// to the caller. The answer is the wide flag.
bool UnpackSetCharAttribute(const kelto::CMacroArgs& args, CCharAttrChange& change,
                            std::array<bool, kCharFontSlots>& fontArgs);
// The 26 arguments of CancelCharAttribute: each given one's truth becomes its cancel flag. The
// answer is the wide flag (any of the wide arguments given, even as false; Rotate does not).
bool UnpackCancelCharAttribute(const kelto::CMacroArgs& args, CCharAttrCancel& cancel);

// The index of the font arguments among SetCharAttribute's arguments (JapaneseFont; the
// kana, Roman and numeric ones follow).
inline constexpr uint32_t kFirstFontArg = 8;

}  // namespace char_attr_change
}  // namespace vlk
