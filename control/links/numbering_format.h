#pragma once
// Numbering formats: per area key (the body, or one layout-box text) 14 levels, each with a
// format of at most 51 units (literals, style placeholders and references "{n}" to the number
// of level n), a parent level whose numbering restarts it, per-character fonts and the style of
// its result text. The text form: "%" and a format character is a placeholder of that style
// (0xFFFF for a character outside the table), "%{n}" a reference to level n (1 .. 14), "\%" and
// "\\" literals, every other unit itself.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/links/format_kind.h"

namespace vlk {

struct NumberingLevel {
    static constexpr size_t kUnits = 51;
    static constexpr size_t kFonts = 50;
    static constexpr uint16_t kLiteral = format_kind::kLiteral;
    static constexpr uint16_t kPlaceholder = format_kind::kPlaceholder;
    static constexpr uint16_t kNoStyle = 0xFFFF;

    std::array<char16_t, kUnits + 1> characters{};  // zero-terminated
    std::array<uint16_t, kUnits + 1> kinds{};
    uint16_t fontsPresent = 0;
    std::array<uint16_t, kFonts> fonts = NoFonts();
    int16_t parent = -1;  // level index, -1 none
    std::u16string styleName;

    static constexpr std::array<uint16_t, kFonts> NoFonts() {
        std::array<uint16_t, kFonts> none{};
        none.fill(0xFFFF);
        return none;
    }
    // Units before the terminating zero (a placeholder unit is never the end).
    size_t Length() const;
    bool IsPlaceholder(size_t i) const { return kinds[i] == kPlaceholder; }
    bool operator==(const NumberingLevel&) const = default;
};

inline constexpr int16_t kNumberingLevels = 14;
using NumberingLevels = std::array<NumberingLevel, kNumberingLevels>;

// The format of one area key.
struct CNumberingDef {
    int32_t areaKind = 0;  // 0 body, 3 layout-box text
    int32_t areaId = 0;    // the layout-box text's store id
    int16_t levelCount = kNumberingLevels;
    bool usedByCopy = false;
    NumberingLevels levels{};
};

// Parses format text into the level's characters and kinds (parent, fonts and name are left
// alone; the fonts are cleared). 1 when the whole text was taken; 0 when a level reference is
// malformed or out of 1 .. levelCount, a backslash stands before anything but "%" or a
// backslash, or the text runs past 51 units: the level then ends where parsing stopped.
[[nodiscard]] int32_t ParseNumberingFormat(std::u16string_view text, int16_t levelCount, NumberingLevel& level);

// The level as format text; 0 when a level reference in it is not closed or names a level
// outside 1 .. levelCount.
[[nodiscard]] int32_t PrintNumberingFormat(const NumberingLevel& level, int16_t levelCount, std::u16string& text);

// The level as it is displayed: placeholders by their format characters (a space for a code
// outside 1 .. 12), level references left out.
std::u16string DisplayNumberingFormat(const NumberingLevel& level);

// Whether following the parents from some level comes back to it.
[[nodiscard]] bool HasParentCycle(const NumberingLevels& levels);
// Whether making `parent` the parent of `level` would close a cycle.
[[nodiscard]] bool WouldCloseCycle(const NumberingLevels& levels, int16_t level, int16_t parent);
// Bit i set for every ancestor level i of level (its parent, the parent's parent ...).
[[nodiscard]] uint16_t AncestorLevels(const NumberingLevels& levels, int16_t level);

// The built-in levels ("AUTONUMFORM", with the style name of "CF_DEF_CHARFORM"); nullopt when a
// resource is missing or malformed.
[[nodiscard]] std::optional<NumberingLevels> BuiltInNumberingLevels();

}  // namespace vlk
