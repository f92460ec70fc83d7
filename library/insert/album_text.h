#pragma once
// The selected text kept as a new leaf of the user's album under a free name ("アルバム" and the first
// number in full-width digits that no leaf has), then the album dialog.

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The name "アルバム" + n (full-width digits) for the least n from 1 that no name of `taken` is.
std::u16string FreeAlbumLeafName(const std::vector<std::u16string>& taken);

// _SETALBUMCHR().
void SetAlbumCharactersProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
