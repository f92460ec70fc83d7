#pragma once
// Whether frames may be anchored at the caret, asked before a frame is made or pasted there
// (IEdit IsExecutable 500, 502 and 506): the caret's line must be reachable, its paragraph must
// take anchors, the box that shows it must take anchors of the type, and the line must still have
// room before the limit of its box.

#include <cstdint>
#include <optional>

namespace vlk {

class CEditPublic;

namespace frame_anchor_code {
inline constexpr int32_t kNoCaret = 0x0101000A;
inline constexpr int32_t kNoRoom = 0x01011388;          // also: the caret's line cannot be reached
inline constexpr int32_t kParagraphRefuses = 0x01011389;  // an item paragraph
inline constexpr int32_t kNotParagraphBox = 0x0101138C;
inline constexpr int32_t kNotCharacterBox = 0x0101138D;
inline constexpr int32_t kNotPageBox = 0x0101138F;
}  // namespace frame_anchor_code

// A frame of the anchor type (0 character, 1 paragraph, 2 page) anchored at the caret: 0, or the
// code of what refuses it (in this order: no caret, the line cannot be reached, an item
// paragraph, a box of a kind that takes no such anchor: paragraph anchors go into body, header
// and footer boxes and frame boxes' texts (kinds 2-4), page anchors into the body (kind 2),
// character anchors also into the texts of kind 9). nullopt for a character anchor in a box that
// takes it: the line's own test for character anchors is not built.
std::optional<int32_t> CheckAnchorAtCaret(CEditPublic& root, int16_t type);

// Whether the text placed on the caret's line ends before the limit of its box (the line's last
// stretch); false when the line is not laid out.
bool CaretLineHasRoom(CEditPublic& root);

}  // namespace vlk
