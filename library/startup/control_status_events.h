#pragma once
// Status events of the document control that reach the library through its window's events:
// the cursor's move state answered to a waiting command, the progress of a long operation in a
// meter slot "Progress" of the status bar, and the tag text of an unknown tag under the cursor
// in the slot "VL_MENU_HELP". A status bar without those members makes a step do nothing.

#include <cstdint>
#include <string_view>

namespace klib {

// The last query result is 0 while the cursor moves (state non-zero), else 1; the work place's
// wait is answered with the state.
void OnMoveCursorStatusChanged(int32_t state);
// Kind 1 shows the value in "Progress" (made beside "Guidance2" when missing), kind 0 removes
// the slot; other kinds nothing.
void OnProgressEvent(int32_t kind, int32_t value);
void OnCursorOnUnknownTag(std::u16string_view text);

}  // namespace klib
