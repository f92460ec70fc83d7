#pragma once
// Reads, writes and merges of the proofreading and spell-check keys, through the library's
// READREGDATABYSPRDATA and WRITEREGDATABYSPRDATA and the host's "ArraySrcOR". A key that cannot
// be read, or that is read without its form (stored_proofing_forms.h), is repaired by the named
// procedure and read once more; what that second read gives is taken (an array at least).

#include <string_view>

#include "common/macro_value.h"
#include "library/proofing/stored_proofing_forms.h"

namespace klib {

void ReadProofingKey(std::u16string_view path, const char16_t* repair, ProofingKeyForm form,
                     kelto::CMacroValue& values);
// The key holds the array's elements; empty elements, which the registry cannot hold and which
// read back as absent, are left out.
void WriteProofingKey(std::u16string_view path, const kelto::CMacroValue& values);
// The source's elements put over the target's (one of the same key replaced, a new one added).
void MergeProofingArray(kelto::CMacroValue& target, const kelto::CMacroValue& source);

}  // namespace klib
