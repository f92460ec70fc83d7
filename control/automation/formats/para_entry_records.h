#pragma once
// The paragraph attribute entries as the paragraph style object gives them: records with named
// members, lengths in the units of the properties ("unit" 1: absolute, doubles of the stored
// hundredths; 0: relative, longs).

#include <vector>

#include "common/macro_value.h"

namespace vlk::para_entry {

// Each fills out with the record of an entry's words; out stays as it is when the words are too
// few for the entry.
// {"unit", "head", "end", "headshift", "endshift"} of the indent entry.
void IndentRecord(const std::vector<char16_t>& words, kelto::CMacroValue& out);
// {"type", "value"} of the line spacing entry: stored types 0 and 255 give 7, 2 gives 3, 4 gives
// 1, any other t gives t - 1; "value" is the spacing / 100 for type 7, / 10 for type 8, else 0.
void SpacingRecord(const std::vector<char16_t>& words, kelto::CMacroValue& out);
// {"unit", "value"} of a space entry (relative spaces are kept in tenths).
void SpaceRecord(const std::vector<char16_t>& words, kelto::CMacroValue& out);
// {"unit", "count", "value"} of the free-tab entry, "value" the positions from 1 to count.
void TabRecord(const std::vector<char16_t>& words, kelto::CMacroValue& out);

// The member of a record, when the record's `selector` member (its "unit" or "type") is
// `wanted`; none otherwise.
const kelto::CMacroValue* MemberWhen(const kelto::CMacroValue& record, const char16_t* selector, int32_t wanted,
                                     const char16_t* member);

}  // namespace vlk::para_entry
