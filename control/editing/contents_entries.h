#pragma once
// The entries of a table of contents: the paragraph groups of the laid-out body text that carry
// an outline rank from 1 to 6, each with its text, the number of the page it stands on and its
// rank; and how the host wants the contents lines of each rank to look.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/table_generator.h"

namespace vlk {

class CEditPublic;

namespace contents_table {
inline constexpr int32_t kLevels = 6;
// The marker kinds of the table of contents and the document state bit of a written table.
inline constexpr TableMarkKinds kMarkKinds{48, 49, 1u << 8};
// InsertTableOfContents's answer when there are no entries.
inline constexpr int32_t kNoEntries = 0x01011BEE;
}  // namespace contents_table

struct ContentsEntry {
    std::u16string text;
    int32_t page = 0;
    int32_t level = 0;
};

// The look of the contents lines of one rank. The defaults write the text, a leader and the page
// number in half-width digits.
struct ContentsLevelFormat {
    // Page-number modes: 2 puts a leader before the number, 3 writes no number.
    static constexpr int32_t kLeaderBeforeNumber = 2;
    static constexpr int32_t kNoPageNumber = 3;
    // The size that writes the page number in full-width digits.
    static constexpr int32_t kFullWidthNumber = 2;

    bool displayContent = true;
    int32_t pageNumberPosition = kLeaderBeforeNumber;
    int32_t pageNumberSize = 1;
    int32_t rightSpace = 0;  // hundredths
    std::u16string paragraphStyle;
    int32_t leaderKind = 1;
    int32_t leaderColor = 0;
    int32_t leaderPosition = 0;
};

using ContentsLevelFormats = std::array<ContentsLevelFormat, contents_table::kLevels>;

// The entries of the body text in document order; none without a laid-out body text. A group's
// text leaves out its line ends and the items of its fields. A comment line is an entry only while
// the active pane shows the print view, or the draft view with its comment lines.
std::vector<ContentsEntry> CollectContentsEntries(CEditPublic& edit);

}  // namespace vlk
