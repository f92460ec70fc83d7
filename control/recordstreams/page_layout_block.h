#pragma once
// The 732-byte page layout block of the stored text's line layout: the document's settings
// block 0x3062 with the 16 bytes of block 0x3061 in front, a page style's layout part, or a
// frame's 60-byte placement block arranged in the same form. The line layout reads its four
// linked values ("margins") with their kinds and the characters per line of each column mode.
//
// The four linked values are the line settings' font identifier block: the stored font numbers
// of the four scripts (Japanese, kana, Roman, numeric), as the line, page-style and layout-box
// records write them. They are not lengths: the line's length is the page's extent along the
// line less its two page margins of the leading 16 bytes.
//
// Margin kinds: -1 the block's own value; 3 the same as margin 0; 4 the same as margin 2
// (margin 3 only); 2 no value of its own (the margin below stays); 1, 5, and 4 where it does not
// apply, cannot be settled.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "control/recordstreams/frame_record_bodies.h"
#include "control/recordstreams/stored_line_state.h"
#include "control/recordstreams/style_tables.h"

namespace vlk {

inline constexpr size_t kPageLayoutBlockSize = kPageStyleLayoutSize;
inline constexpr size_t kPageLayoutHeadSize = 16;  // block 0x3061's four 32-bit values
inline constexpr size_t kPageLayoutLineSize = 48;  // block 0x3062's twelve 32-bit values

using PageLayoutBlock = std::array<uint8_t, kPageLayoutBlockSize>;

namespace margin_kind {
inline constexpr int16_t kOwn = -1;
inline constexpr int16_t kUnsettled = 1;
inline constexpr int16_t kNone = 2;
inline constexpr int16_t kAsFirst = 3;   // margin 0's value
inline constexpr int16_t kAsThird = 4;   // margin 2's value (margin 3 only)
inline constexpr int16_t kUnsettled5 = 5;
}  // namespace margin_kind

using MarginValues = std::array<int16_t, 4>;

// The margins of a page layout block and of a text style's layout part.
StoredMargins MarginsOfPageLayout(std::span<const uint8_t, kPageLayoutBlockSize> block);
void SetMarginsOfPageLayout(std::span<uint8_t, kPageLayoutBlockSize> block, const StoredMargins& margins);
StoredMargins MarginsOfTextStyleLayout(std::span<const uint8_t, kTextStyleLayoutSize> layout);

// What the line layout reads of a block: the text width (the page's extent along the line less
// its two page margins), the page margin at the line's end, the linked values with their links
// resolved as far as they settle, the
// characters per line of column modes 0-2, the gap between the columns of mode 1 and the line
// direction (the vertical-writing flag of the line settings).
void ReadPageLayoutValues(std::span<const uint8_t, kPageLayoutBlockSize> block, StoredPageLayout& out);

// The characters per line of column mode k (the 16-bit value at byte 16 + 4 k); 0 for a mode
// outside 0-3.
uint16_t CharsPerLineOfMode(std::span<const uint8_t, kPageLayoutBlockSize> block, uint32_t mode);

// Settles the links inside one block's margins, margin by margin: 1, or 0 at the first kind
// that cannot apply (margin 0 of kinds 1-5; margins 1 and 2 of kinds 1, 2, 4, 5; margin 3 of
// kinds 1, 2, 5). The margins before it keep their settled values.
[[nodiscard]] int ResolveMarginLinks(StoredMargins& margins);

// Lays the block's margins over m in the same order: kind -1 takes the block's value, kind 3
// m's margin 0 (margins 1-3), kind 4 m's margin 2 (margin 3); other kinds leave m's margin.
// 1, or 0 at kind 4 or 5 on margins 0 and 1 and kind 5 on margins 2 and 3.
[[nodiscard]] int MergeMargins(MarginValues& m, const StoredMargins& block);

// The document's block: 0x3061's 16 bytes, then 0x3062's 48; the rest zero. A part that is
// missing (not of its size) stays zero.
PageLayoutBlock DocumentPageLayout(std::span<const uint8_t> head, std::span<const uint8_t> line);

// A frame's placement block in the page layout form: its first 16 bytes, the eight values
// and the two words after them where both forms keep them, the margins with their kinds and
// the flags word at their places in the page layout; the rest zero.
PageLayoutBlock PlacementAsPageLayout(std::span<const uint8_t, kFramePlacementBlockSize> placement);

}  // namespace vlk
