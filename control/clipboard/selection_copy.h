#pragma once
// The copy of a selection to the clipboard: the text of each selected stretch, in-text items
// left out, the stretches one after another with a line end between them, offered through the
// clipboard's data source as a character range's text (clipboard_source.h). The window that
// copies becomes the clipboard's owner.

#include <cstdint>
#include <span>

#include "platform/win/messages.h"

namespace vlk {

class CDocTextStores;

// A stretch [start, end) of the units of one text.
struct CTextSpan {
    uint16_t textId = 0;
    int32_t start = 0;
    int32_t end = 0;
};

// The transfer status of a copy: 1 copied; 0 nothing to copy (no stretch holds a unit); -3 the
// clipboard is held open by another; -7 memory ran out; -32 a stretch names a text that does not
// exist. A stretch is clamped to its text (its end-of-text unit is never copied). Nothing is
// put on the clipboard unless the whole copy succeeds.
[[nodiscard]] int32_t CopySpansToClipboard(CDocTextStores& stores, std::span<const CTextSpan> spans,
                                           plat::win::WindowHandle owner);

}  // namespace vlk
