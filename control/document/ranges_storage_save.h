#pragma once
// The save of the selection's ranges as a document of its own: the ranges' transfer document
// (their texts one after another, the footnote texts they reference, the styles and the fonts,
// as a copy writes them) goes into the caller's storage, without the paste hints. Nothing of the
// document changes.

#include <cstdint>
#include <span>

#include "platform/storage/storage.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

// 1; -3 when the storage refuses a write, -7 when memory runs out, or the code that refuses the
// ranges as a copy would (a box range: -94; ranges that overlap: -90; none: -98).
[[nodiscard]] int32_t SaveRangesToStorage(CEditPublic& editRoot, std::span<const CRangeUnit* const> ranges,
                                          plat::IStorage* storage);

}  // namespace vlk
