#pragma once
// A range's contents rendered into a data object: the transfer document and the text forms a
// copy to the clipboard would offer, made without touching the document or the clipboard.

#include <cstdint>

#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

// The data object of the range; null with the transfer status of the failure (a refused
// transfer's code, or -7 when memory or the storage ran out). A rectangle goes in as a block.
[[nodiscard]] plat::ComPtr<plat::IDataObject> MakeRangeDataObject(CEditPublic& root, const CRangeUnit& unit,
                                                                  int32_t& status);

}  // namespace vlk
