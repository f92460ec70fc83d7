#pragma once
// What the range commands give the format commands below them (library/format's
// RangeCommandHooks): the range query with its arguments given directly, the number of the range
// being worked on, and whether the command came from a shortcut menu.

#include "library/format/range_command_hooks.h"

namespace klib {

RangeCommandHooks FormatRangeCommandHooks();

}  // namespace klib
