#pragma once
// The page setup of an RTF document (its document words "\paperw", "\margl", "\vertdoc"...)
// and its place in the native document's page layout: paper, margins, writing direction and
// the printer's paper.

#include <cstdint>

#include "control/rtf/rtf_states.h"

namespace vlk {

class CLayoutStyleSheet;

struct RtfPageSetup {
    int32_t width = 0;  // 0.01 mm, as the page lies in its writing direction
    int32_t height = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    bool vertical = false;
};

// Twips to 0.01 mm, the margins as absolute values; a vertical document (direction 4) has
// width and height exchanged and its margins turned (left from the bottom, right from the top,
// top from the left, bottom from the right).
RtfPageSetup RtfPageSetupOf(const RtfDocumentState& document);

// Writes the paper, margins and writing direction into the document page layout, with the
// printer's paper: a paper of the table when the size is one within 1 mm (either way up), else
// a paper of that size. False, with the layout unchanged, for a paper larger than 2 m or
// without room inside its margins.
[[nodiscard]] bool ApplyRtfPageSetup(const RtfPageSetup& setup, CLayoutStyleSheet& sheet);

}  // namespace vlk
