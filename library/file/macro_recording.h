#pragma once
// The macro recorder as the commands reach it by name: whether a recording runs, and one
// recorded statement from a command number and its argument array (indexed from 1).

#include <cstdint>

#include "common/macro_value.h"

namespace klib {

bool IsRecording();
void RecordStatement(int32_t statement, kelto::CMacroValue& arguments);

}  // namespace klib
