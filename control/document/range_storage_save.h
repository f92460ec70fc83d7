#pragma once
// The save of the selection's one range as a document of its own: the range's transfer document
// (its text, the footnote texts it references, the styles and the fonts, as a copy writes them)
// goes into the caller's storage, without the paste hints. Nothing of the document changes.

#include <cstdint>

#include "platform/storage/storage.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

// 1; -3 when the storage refuses a write, -7 when memory runs out, or the code that refuses the
// range as a copy would (a box range: -94).
[[nodiscard]] int32_t SaveRangeToStorage(CEditPublic& editRoot, const CRangeUnit& range, plat::IStorage* storage);

}  // namespace vlk
