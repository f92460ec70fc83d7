#pragma once
// Whether the clipboard's data could be pasted at a position, asked without pasting: the paste
// commands' executability as IEdit IsExecutable answers it (501 the clipboard's best format,
// 502 its frames, 503-505 a kind of data). The answers are result words: 0 when the paste can
// run, else the code the paste would fail with (transfer_result.h, the paste's operation).

#include <cstdint>
#include <optional>

namespace vlk {

class CEditPublic;
class CTextPos;

namespace paste_check {
inline constexpr int32_t kClipboard = 501;
inline constexpr int32_t kFrames = 502;    // the system's frame object: its frames at the position
inline constexpr int32_t kText = 503;      // text and RTF: characters at the position
inline constexpr int32_t kDocument = 504;  // the system's document object
inline constexpr int32_t kBlock = 505;     // the system's block object
}  // namespace paste_check

// The clipboard's best format checked at the place: 0 also when there is nothing to paste or
// the data is an OLE object (it goes into a new frame); frames are checked as kind 502.
[[nodiscard]] std::optional<int32_t> CanPasteFromClipboard(CEditPublic& edit, const CTextPos& place);

// The kind's data on the clipboard checked at the place; nothing changes. Kinds other than
// 502-505 answer 0x01010001. Frames (502) that would paste answer 0x01011388 when the caret's
// line has no room left.
[[nodiscard]] int32_t CheckPasteKind(CEditPublic& edit, const CTextPos& place, int32_t kind);

}  // namespace vlk
