#pragma once
// The key text of a page-index entry, taken from the document text that its key run became:
// the plain units in order, passing over field items (by their length), end marks, parameter
// items whose value has bit 0 set (the slot shown, whose text counts) and, whole with their
// text up to the end mark that closes them, parameter items whose value has bit 0 clear (a
// slot not shown, such as the second result of a twin-result field).

#include <cstddef>
#include <string>
#include <string_view>

namespace vlk {

// At most maxUnits units. An item cut off by the end of units (or damaged) ends the key there.
std::u16string PageIndexKeyOf(std::u16string_view units, size_t maxUnits);

}  // namespace vlk
