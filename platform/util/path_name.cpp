/*
 * Searches backwards for the last separator and the last dot, then compares their positions.
 */
#include "platform/util/path_name.h"

namespace plat {

PathNameBounds FindPathNameBounds(std::u16string_view path) {
    PathNameBounds bounds;
    const size_t separator = path.find_last_of(u"/\\");
    bounds.nameStart = separator == std::u16string_view::npos ? 0 : separator + 1;
    const size_t dot = path.rfind(u'.');
    // In "a.b/c" the dot at 1 lies before nameStart 4, so stemEnd is 5.
    const bool hasExtension = dot != std::u16string_view::npos && dot > bounds.nameStart;
    bounds.stemEnd = hasExtension ? dot : path.size();
    return bounds;
}

}  // namespace plat
