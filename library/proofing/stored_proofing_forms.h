#pragma once
// The forms that the proofreading and spell-check keys must have when they are read back from
// the registry, which anyone may have changed: an array of at most kMaxStoredProofingElements
// numbers and strings (a string at most kMaxStoredProofingText units), with the elements each
// key needs of the types it needs. A key read without its form is handled as a key that cannot
// be read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/macro_value.h"

namespace klib {

enum class ProofingKeyForm {
    kStyleState,          // "Style" a string; the built-in styles' marks numbers
    kStyleList,           // slots 1 to 7 only, each a string: "" or a storable style name
    kCheckItems,          // not empty; every check item present a number
    kDictionaryFiles,     // not empty; "JDicFile" and "JUserDicFile", when present, strings
    kDictionarySelection, // not empty; the selection's files strings, its flags numbers
};

inline constexpr uint32_t kMaxStoredProofingElements = 128;
inline constexpr size_t kMaxStoredProofingText = 260;
inline constexpr size_t kMaxPelmoStyleNameUnits = 255;

bool HasProofingKeyForm(ProofingKeyForm form, const kelto::CMacroValue& stored);

// A boolean, byte, short or long.
bool IsStoredNumber(const kelto::CMacroValue& value);
// A name that can name a style's key: 1 to 255 units, no backslash, none of "Styles" (the list
// key's own name), "PelmoStyle", "Blank_Style" and "Blank_Styles" (whose defaults are whole key
// sets), in any ASCII case, as the registry folds it.
bool IsStorablePelmoStyleName(std::u16string_view name);

}  // namespace klib
