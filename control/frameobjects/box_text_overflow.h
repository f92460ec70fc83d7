#pragma once
// Whether a layout box's text runs on past the last line its box shows.

#include <cstdint>

namespace vlk {

class CALayoutManager;
class CDocFrameTable;

// For a layout box laid out on the pages: its text goes on past the last line its box shows
// (into the next box of its chain, or nowhere). false for other frames and a box not laid out.
bool BoxTextOverflows(const CDocFrameTable& frames, const CALayoutManager& layout, int32_t frame);
// BoxTextOverflows, or one of the box's lines carries the chain's mark (its text goes on in the
// next box of its chain).
bool BoxTextRunsOn(const CDocFrameTable& frames, const CALayoutManager& layout, int32_t frame);

}  // namespace vlk
