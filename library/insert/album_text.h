#pragma once
// The selected text kept as a new leaf of the user's album under a free name ("アルバム" and the first
// number in full-width digits that no leaf has), then the album dialog.

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/album_leaves.h"

namespace klib {

// _SETALBUMCHR().
void SetAlbumCharactersProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
