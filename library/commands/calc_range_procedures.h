#pragma once
// The named ranges of a calculation data file, which the host's merge settings offer: the file
// is opened and, with a password, unlocked through the document data access library, and the
// calculation converter library lists its named ranges or tests a range text. Both libraries
// are loaded on first use and kept for the life of the process.
//
// XVLMRGCALCGETRANGEDATA(path, password) -> array: entry i (from 1) the array {0: name, 1: the
// range it names}; the empty array when the file cannot be opened or unlocked or the names
// cannot be listed.
// XVLMRGCALCCHECKRANGE(path, password, range) -> array {1: the test's answer, 2: the cells the
// range covers}; {-3, 0} when the file cannot be opened or unlocked.

#include <string>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kCalcFileNotOpened = -3;

// The file's named ranges as {name, range} in the library's order; none for a failure.
std::vector<std::pair<std::u16string, std::u16string>> CalcNamedRanges(std::u16string_view path,
                                                                       std::u16string_view password);
// The range test's answer and output; {-3, 0} when the file cannot be opened or unlocked.
std::pair<int32_t, int32_t> CheckCalcRange(std::u16string_view path, std::u16string_view password,
                                           std::u16string_view range);

void GetCalcRangeDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CheckCalcRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
