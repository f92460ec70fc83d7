// A path typed with either separator, with "." and ".." steps resolved as text.
#pragma once

#include <string>

namespace khost {

std::u16string NormalisedPath(std::u16string path);

}  // namespace khost
