#pragma once
// Calls of the figure library and the drawing-file library by entry name, through the process's
// module table.

#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/modules/figures/figure_library.h"

namespace vlk {

// The entry's result; nullopt when the library or the entry is missing or the argument count is
// not the entry's.
[[nodiscard]] std::optional<plat::ModuleWord> CallFigureEntry(std::string_view entry,
                                                              std::initializer_list<plat::ModuleWord> arguments);
[[nodiscard]] std::optional<plat::ModuleWord> CallDrawingFileEntry(std::string_view entry,
                                                                   std::initializer_list<plat::ModuleWord> arguments);

}  // namespace vlk
