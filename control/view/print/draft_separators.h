#pragma once
// The rules between the draft view's lines: under the line at which a page ends a red page-divide
// line while the draft block shows it (draftFlags bit 0x20), otherwise, while the current block
// shows lines between lines (lineFlags bit 0x2), a thin line in its between-line colour under
// every shown line and above the area's first one. They run across the paint band; the text
// drawer and the side columns' drawers draw them for every line the band touches.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CALayoutDraftInterface;
class CViewSettings;
struct CDraftBlockCanvas;

// What of a line a paint band asks for (a bit set).
namespace draft_line_part {
inline constexpr uint32_t kText = 0x1;
inline constexpr uint32_t kSeparators = 0x2;
inline constexpr uint32_t kRuledLines = 0x4;
inline constexpr uint32_t kAll = kText | kSeparators | kRuledLines;
}  // namespace draft_line_part

// How a line's draft band [top, top + height) lies to the paint band (draft coordinates, its
// bottom included, as the draft walk visits a line that starts there): every part when it
// overlaps the band, its separators only when it ends at the band's top, else nothing.
uint32_t DraftLineVisibility(int32_t top, int32_t height, const CALayoutRect& band);

// Whether the draft view leaves out the paragraph of a line with these line flags: one hidden
// in the draft view (line flag 0x2000000), or a comment paragraph while the current block
// hides comment lines (markFlags bit 0x400).
bool IsDraftHiddenParagraph(uint32_t lineFlags, const CViewSettings& settings);

// Draws the separators of the walk's current line within the band (draft coordinates, moved by
// the canvas corner): nothing for a line whose paragraph the draft view leaves out unless a page
// ends on it.
void DrawDraftSeparators(const CDraftBlockCanvas& draw, const CALayoutDraftInterface& walk, const CALayoutRect& band);

}  // namespace vlk
