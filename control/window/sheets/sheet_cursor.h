#pragma once
// The mouse cursor a sheet shows for a point: the control's cursor resources of the function
// modes, of frame handles and of the text I-beams of headers, footers and vertical writing,
// over the editing controller's own shapes.

#include <cstdint>

namespace vlk {

class CEditPublic;
class CVireonControl;

namespace sheet_cursor {
inline constexpr uint32_t kHandleRising = 103;   // handles 32 and 64
inline constexpr uint32_t kHandleAcross = 104;   // handles 1 and 4
inline constexpr uint32_t kHandleFalling = 105;  // handles 16 and 128
inline constexpr uint32_t kHandleUpDown = 106;   // handles 2 and 8
inline constexpr uint32_t kPointArrow = 107;     // function mode 5
inline constexpr uint32_t kVerticalText = 109;
inline constexpr uint32_t kHeaderText = 120;
inline constexpr uint32_t kFooterText = 121;
inline constexpr uint32_t kVerticalBorder = 285;    // a ruled-line border upright on the screen
inline constexpr uint32_t kHorizontalBorder = 286;  // one lying on the screen
inline constexpr uint32_t kLink = 288;           // a hyperlink under the pointer
}  // namespace sheet_cursor

// The cursor of a frame handle's code; 0 for a code without one.
uint32_t HandleCursorId(int32_t handleCode);
// The text I-beam for an area kind and sub-kind: 120 over a header (kind 9, sub-kind 1 or 2),
// 121 over a footer (kind 9, sub-kind 5 or 6), else 109 for vertical writing and the standard
// I-beam for horizontal writing.
uint32_t TextIBeamCursorId(int32_t areaKind, int32_t subKind, bool vertical);
// Hyperlinks are offered outside function modes 4 and 9 while status flags 129, 30, 69 and 70
// are clear.
bool AllowsHyperlinks(const CVireonControl& control);
// A hyperlink frame's link is followed while hyperlinks are offered, the document's editing is
// not disapproved (state bit 29) and Ctrl is up.
bool FollowsLinks(const CVireonControl& control, CEditPublic& root);
// Shows a cursor resource of the control or a standard cursor; false (the cursor left as it
// is) when it cannot be loaded.
bool ShowSheetCursor(uint32_t id);

}  // namespace vlk
