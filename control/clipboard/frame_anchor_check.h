#pragma once
// Whether the caret's line still has room for frames anchored there (IEdit IsExecutable 500, 502
// and 506 ask after the frame controller's anchor check): the text placed on the line must end
// before the limit of its box.

#include <cstdint>

namespace vlk {

class CEditPublic;

namespace frame_anchor_code {
inline constexpr int32_t kNoCaret = 0x0101000A;
inline constexpr int32_t kNoRoom = 0x01011388;
}  // namespace frame_anchor_code

// Whether the text placed on the caret's line ends before the limit of its box (the line's last
// stretch); false when the line is not laid out.
bool CaretLineHasRoom(CEditPublic& root);

}  // namespace vlk
