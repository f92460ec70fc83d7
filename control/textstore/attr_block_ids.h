#pragma once
// The ids of the document's tables that the attribute blocks of a text name: key 3 holds four
// font ids, one per script class, in the document's font table; key 0 the paragraph's text style
// and key 80 {rank, text style}, in the document's style sheet. A copy to another document must
// write those fonts and styles and give the blocks the other document's ids.

#include <cstdint>
#include <functional>
#include <span>

namespace vlk {

class CTextStore;

// The attribute-block key of the four font ids.
inline constexpr uint16_t kBlockFontsKey = 3;
// The attribute-block key of the paragraph's text style.
inline constexpr uint16_t kBlockStyleKey = 0;
// The attribute-block key of the style reference {rank, text style}.
inline constexpr uint16_t kBlockStyleReferenceKey = 80;

// Values of one key that a visit of the blocks hands on: `count` values from value `first`.
struct CBlockValues {
    uint16_t key;
    int32_t first;
    int32_t count;
    std::function<void(std::span<char16_t>)> visit;
};

// Hands the values of each listed entry of every attribute block of the text to its visit (an
// entry with too few values is passed over), and writes back the values a visit changed. false
// for a damaged item (the blocks before it stay visited) or a write that fails.
[[nodiscard]] bool VisitBlockValues(CTextStore& text, std::span<const CBlockValues> entries);

// The entry that hands the four font ids of a block (a key 3 with at least four values) to
// `visit`, as signed ids.
CBlockValues BlockFontValues(std::function<void(std::span<int16_t, 4>)> visit);

// VisitBlockValues with the font entry alone.
[[nodiscard]] bool VisitBlockFonts(CTextStore& text, const std::function<void(std::span<int16_t, 4>)>& visit);

}  // namespace vlk
