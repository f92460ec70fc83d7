#pragma once
// The name the bottom ruler shows for a view's zoom code: the string id of the control's string
// table and its text.

#include <cstdint>
#include <string_view>

namespace vlk {

// The string id of the zoom code's name; 0 for a code without one.
int32_t ZoomNameStringId(int32_t zoomCode);
// The name's text; empty for a code without one.
std::u16string_view ZoomNameText(int32_t zoomCode);

}  // namespace vlk
