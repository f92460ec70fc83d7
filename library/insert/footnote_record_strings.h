#pragma once
// The footnote format as a recorded footnote insertion writes it: the format,
// the style sheet of the mark and the style sheet in the footnote area, taken
// from the document's footnote format, which the footnote dialog fills.

#include <string>

namespace klib {

struct FootnoteRecordStrings {
    std::u16string format;
    std::u16string styleSheet;
    std::u16string styleSheetInArea;
};

FootnoteRecordStrings TakeFootnoteRecordStrings();

}  // namespace klib
