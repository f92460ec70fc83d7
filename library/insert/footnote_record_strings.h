#pragma once
// The footnote format as a recorded footnote insertion writes it: the format, the style sheet of
// the mark and the style sheet in the footnote area, as the footnote dialog kept them for the
// recorder. Taking them clears them, so that each is recorded once.

#include <string>

namespace klib {

struct FootnoteRecordStrings {
    std::u16string format;
    std::u16string styleSheet;
    std::u16string styleSheetInArea;
};

FootnoteRecordStrings TakeFootnoteRecordStrings();

}  // namespace klib
