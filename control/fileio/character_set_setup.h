#pragma once
// The character-set set-up that goes with a format detection: whether a file's format needs a
// code-set conversion, which code set is asked for, and which filters the conversion library
// is given. The library itself (which makes the descriptions and runs the conversion) is
// outside the system; this decides what is asked of it and what the converter records.

#include <cstdint>
#include <optional>
#include <string_view>

#include "control/fileio/format_detection.h"

namespace vlk {

inline constexpr std::u16string_view kCodeSetThrough = u"Through";      // no conversion
inline constexpr std::u16string_view kCodeSetShiftJis = u"ShiftJIS";
inline constexpr std::u16string_view kCodeSetNoConvert = u"NOCONVERT";  // asked for by a load
inline constexpr std::u16string_view kCodeSetUnicode = u"Unicode";

// The filters of the conversion: the native converter's description ("KeltoV8.0", kind 2)
// for text classes, else a one-entry list holding kCodeSetListEntry.
enum class CodeSetFilters {
    kNativeConverter,
    kCodeSetList,
};

// A code-set entry of a filter list: a 32-bit value and two 16-bit values.
struct CodeSetEntry {
    uint32_t value;
    uint16_t first;
    uint16_t second;
};

inline constexpr CodeSetEntry kCodeSetListEntry = {0x411, 4, 3};

struct CharacterSetSetUp {
    std::u16string_view codeSetName;  // the code set asked of the library (may view optionsCodeSet)
    CodeSetFilters filters = CodeSetFilters::kCodeSetList;
};

// The set-up for a load, or none when the format needs no conversion. optionsCodeSet is the
// options record's code-set name (empty without an options record or a name); none and
// "NOCONVERT" ask for "Through".
[[nodiscard]] std::optional<CharacterSetSetUp> LoadCharacterSetSetUp(const FormatInformation& info,
                                                                     std::u16string_view optionsCodeSet);

// The set-up for a save, or none when the target needs no conversion or is "SGML". None asks
// for "ShiftJIS"; the converter records the asked name.
[[nodiscard]] std::optional<CharacterSetSetUp> SaveCharacterSetSetUp(const FormatInformation& info,
                                                                     std::u16string_view optionsCodeSet);

// Whether the set-up converts to Unicode (the library compares code-set names without regard to
// ASCII case).
[[nodiscard]] bool ConvertsToUnicode(const std::optional<CharacterSetSetUp>& setUp);

// The code-set name a load records for the code set the library chose: "ShiftJIS" for "Through".
std::u16string_view RecordedLoadCodeSet(std::u16string_view chosenByLibrary);

}  // namespace vlk
