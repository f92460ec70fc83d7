#pragma once
// A personal name on a postcard spaced to fill five full-width places (a space counts as half a
// place): family and given name set apart, short joint names pushed to the end of the place.

#include <string>

namespace vlk {

// The two name modes.
namespace person_name_mode {
inline constexpr int kMainName = 0;
inline constexpr int kJointName = 1;
}  // namespace person_name_mode

// Rewrites the name in place. The name's separator is its first ideographic space, or when it
// has none its first space. A name without a separator is changed only as a joint name of one
// to four units; a name of more than five units loses its separator; the names of three to five
// units are spaced by where their separator stands; any other name stays as written.
void FormatPersonName(std::u16string& text, int mode);

}  // namespace vlk
