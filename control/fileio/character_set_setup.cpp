/*
 * Decides whether a format needs a code-set conversion and, if so, which code set and filters to
 * ask for. Load and save share the test and the filter choice but differ in their default names.
 */
#include "control/fileio/character_set_setup.h"

#include "platform/util/ascii_case.h"

namespace vlk {

namespace {

CodeSetFilters FiltersOfClass(std::u16string_view className) {
    return className == file_class::kText || className == file_class::kUnicodeText ? CodeSetFilters::kNativeConverter
                                                                                   : CodeSetFilters::kCodeSetList;
}

bool NeedsConversion(const FormatInformation& info) { return (info.conversionBits & kNeedsCodeSetConversion) != 0; }

}  // namespace

std::optional<CharacterSetSetUp> LoadCharacterSetSetUp(const FormatInformation& info, std::u16string_view optionsCodeSet) {
    if (!NeedsConversion(info)) return std::nullopt;
    const bool through = optionsCodeSet.empty() || optionsCodeSet == kCodeSetNoConvert;
    // The set-up may view the caller's name without copying it, so that text must outlive the
    // result.
    return CharacterSetSetUp{through ? kCodeSetThrough : optionsCodeSet, FiltersOfClass(info.className)};
}

std::optional<CharacterSetSetUp> SaveCharacterSetSetUp(const FormatInformation& info, std::u16string_view optionsCodeSet) {
    // SGML gets no set-up on a save even when its conversion bit is set; a load makes no such
    // exception.
    if (!NeedsConversion(info) || info.className == file_class::kSgml) return std::nullopt;
    return CharacterSetSetUp{optionsCodeSet.empty() ? kCodeSetShiftJis : optionsCodeSet, FiltersOfClass(info.className)};
}

bool ConvertsToUnicode(const std::optional<CharacterSetSetUp>& setUp) {
    // No set-up means no conversion, hence false.
    return setUp && plat::EqualsNoCaseAscii(setUp->codeSetName, kCodeSetUnicode);
}

std::u16string_view RecordedLoadCodeSet(std::u16string_view chosenByLibrary) {
    return chosenByLibrary == kCodeSetThrough ? kCodeSetShiftJis : chosenByLibrary;
}

}  // namespace vlk
