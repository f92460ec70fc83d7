#pragma once
// The sections of a format string and the kind each one reads as.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace klib {

// What a section is a format of.
enum class SectionKind {
    kNone,           // none that the codec knows (text formats among them)
    kNumber,
    kDateTime,       // a date, a clock time or both
    kElapsed,        // an elapsed time
    kFiscalPeriod,   // a date of fiscal periods
    kAngle,
    kNamed,          // "[L;" name "]"
};

// The sections of a format string: how many there are and the first three (all a format
// reads), empty past the count.
struct FormatSections {
    size_t count = 0;
    std::array<std::u16string_view, 3> first;
};

// The sections separated by ";" (one not inside quoted text or a bracket directive, nor right
// after "!", "*" or "_"); a string ending in ";" has an empty last section. None when a quoted
// text or a bracket directive is not closed: such a string is of no kind.
std::optional<FormatSections> SplitFormatSections(std::u16string_view format);

// The kind the first decisive character of the section tells.
SectionKind ClassifyFormatSection(std::u16string_view section);

}  // namespace klib
