#pragma once
// The fonts that the attribute blocks of a text name: key 3 of a block holds four font ids, one
// per script class, in the document's font table. A copy to another document must write those
// fonts and give the blocks the other document's ids.

#include <cstdint>
#include <functional>
#include <span>

namespace vlk {

class CTextStore;

// The attribute-block key of the four font ids.
inline constexpr uint16_t kBlockFontsKey = 3;

// Hands the four font ids of every attribute block of the text (a key 3 with at least four
// values) to `visit`, and writes back the ids it changed. false for a damaged item (the blocks
// before it stay visited) or a write that fails.
[[nodiscard]] bool VisitBlockFonts(CTextStore& text, const std::function<void(std::span<int16_t, 4>)>& visit);

}  // namespace vlk
