#pragma once
// The range commands: numbered operations (copy, cut, delete, clearing, character and paragraph
// attributes, steps, overlays, ...) run on one range unit or on every range of the range list.
// The dispatcher lies above the engine (control/clipboard) and implements this; the engine and
// the automation objects reach it through the edit root object (CEditPublic::RangeCommands).
// With none installed every command answers 0 and changes nothing.

#include <cstdint>

#include "control/editing/char_attr_commands.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

// The caller's record of one range command.
struct CRangeCommandRecord {
    // The finer answer, written by the copy, cut, delete and clear commands: 1 done, -7 taking
    // the rectangle failed, -19 the command does not apply to the range's type, -98 no range,
    // -99 refused by the document's state, or the code of the transfer or clear operation.
    int32_t result = 0;
    // The value of a command that takes one: the attribute value of the character and paragraph
    // attribute codes; the overlay mode (0 none, 1, 2) of code 199 in `value.value`.
    CCharAttrValue value;
};

// The operation codes the engine names.
namespace range_command {
inline constexpr int32_t kCopy = 0;
inline constexpr int32_t kCut = 1;
inline constexpr int32_t kDelete = 2;
inline constexpr int32_t kClearAll = 3;        // frames, ruled lines and text
inline constexpr int32_t kClearText = 4;
inline constexpr int32_t kClearRuledLines = 5;
inline constexpr int32_t kClearFrames = 6;
inline constexpr int32_t kCharSizeUp = 187;
inline constexpr int32_t kCharSizeDown = 188;
inline constexpr int32_t kCharSpaceUp = 189;
inline constexpr int32_t kCharSpaceDown = 190;
inline constexpr int32_t kOverlay = 199;
}  // namespace range_command

// Results of the dispatcher's finer answer.
namespace range_result {
inline constexpr int32_t kDone = 1;
inline constexpr int32_t kNoRectangle = -7;
inline constexpr int32_t kWrongType = -19;
inline constexpr int32_t kNoRange = -98;
inline constexpr int32_t kRefusedByState = -99;
}  // namespace range_result

class IRangeCommandSite {
public:
    virtual ~IRangeCommandSite() = default;

    // Runs one command on one unit (null record: the command takes no value and reports no
    // code): 1 done, 0 failed, refused or not available.
    [[nodiscard]] virtual int RunRangeCommand(CEditPublic& root, const CRangeUnit& unit, int32_t code,
                                              CRangeCommandRecord* record) = 0;
    // Runs one command on every range of the edit root object's range list: 1 or 0. With an
    // empty list copy, cut and delete write -98 and every code answers 1 (nothing runs).
    [[nodiscard]] virtual int RunListCommand(CEditPublic& root, int32_t code, CRangeCommandRecord* record) = 0;
};

// The site when no dispatcher is installed: nothing runs.
class CNoRangeCommandSite final : public IRangeCommandSite {
public:
    int RunRangeCommand(CEditPublic&, const CRangeUnit&, int32_t, CRangeCommandRecord*) override { return 0; }
    int RunListCommand(CEditPublic&, int32_t, CRangeCommandRecord*) override { return 0; }
};

}  // namespace vlk
