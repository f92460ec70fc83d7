#pragma once
// The macro recorder as the commands reach it by name: whether a recording runs (ISRECORDING),
// and one recorded statement from a command number and its argument array (indexed from 1).

#include <cstdint>
#include <initializer_list>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The marks a recording takes with an empty argument array: set the mark at the start line,
// delete what was recorded since the mark, clear the mark.
namespace record_mark {
inline constexpr int32_t kStartLine = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t kDeleteToMark = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t kClear = static_cast<int32_t>(0x80000002u);
}  // namespace record_mark

bool IsRecording();
void RecordStatement(int32_t statement, kelto::CMacroValue& arguments);
void RecordMark(int32_t mark);
// A statement whose arguments are the given numbers, in order.
void RecordLongs(int32_t statement, std::initializer_list<int32_t> items);

}  // namespace klib
