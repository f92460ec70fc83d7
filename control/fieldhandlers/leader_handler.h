#pragma once
// The handler of leaders (kind 21): a fill object (a dotted or lined stretch) in the text. Its
// data are six units: the leader kind, its position, an unused unit, the line colour (low word
// first) and, for the kind that draws a character of the text, that character.

#include <cstdint>

#include "control/editing/text_pos.h"
#include "control/fields/field_handler.h"

namespace kelto {
class CMacroArgs;
}

namespace vlk {

// What IEdit's InsertLeader hands the handler.
struct CLeaderArgs {
    uint16_t kind = 0;
    uint32_t lineColor = 0;
    uint16_t position = 0;
};

// The leader at the caret as its object shows it.
struct CLeaderSettings {
    int16_t kind = 0;
    uint32_t color = 0;
    int16_t position = 0;
    int16_t optionCode = 0;
};

class CLeaderHandler final : public CFieldHandler {
public:
    static constexpr uint16_t kFieldKind = 21;
    static constexpr uint32_t kFieldValue = 0x900017;
    // The kind that fills with the character standing behind the leader.
    static constexpr uint16_t kCharacterKind = 200;
    // The kinds drawn with the input style's attributes less its size, ratios and style.
    static constexpr uint16_t kFirstStyledKind = 1;
    static constexpr uint16_t kLastStyledKind = 99;
    static constexpr int32_t kDataUnits = 6;
    // The refusal for a place inside a field other than the start of its result.
    static constexpr int32_t kInsideFieldCode = 0x010111C6;

    // IEdit's arguments (kind, lineColor, Position) as the handler takes them.
    static CLeaderArgs ReadArgs(const kelto::CMacroArgs& args);

    // At the position, which the handler copies.
    CLeaderHandler(CEditPublic& edit, const CTextPos& position);

    // Whether a leader may go at the position: 0, else the refusal code.
    int32_t Check() override;
    // A leader at the position; the caret goes behind it when it stood there. 1 on success; 0
    // when the check refuses (its code then in GetRefusal) or the text cannot take it.
    [[nodiscard]] int32_t Insert(const CLeaderArgs& args);
    int32_t GetRefusal() const { return refusal_; }

    // Bits of SetInfoAtCaret's mask.
    static constexpr uint32_t kSetKind = 1u << 0;
    static constexpr uint32_t kSetColor = 1u << 1;
    static constexpr uint32_t kSetPosition = 1u << 2;
    static constexpr uint32_t kSetOptionCode = 1u << 3;
    // The leader that is the innermost field the caret stands for: 1, else 0 (out untouched).
    [[nodiscard]] int32_t GetInfoAtCaret(CLeaderSettings& out);
    // Writes the members of the mask into that leader (a new kind 200 takes the character
    // behind the leader as its option code); its paragraph is laid out again. 1 when anything
    // was written.
    [[nodiscard]] int32_t SetInfoAtCaret(const CLeaderSettings& settings, uint32_t mask);

private:
    // The character a kind-200 leader repeats: the unit at index, a space when there is none or
    // it is not a printable unit.
    char16_t CharacterAt(int32_t index);

    CTextPos position_;
    int32_t refusal_ = 0;
};

}  // namespace vlk
