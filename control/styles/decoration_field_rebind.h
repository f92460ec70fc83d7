#pragma once
// The fields of the header and footer texts bound again to their areas: after a document has
// been read from the record streams, the fields of the top and bottom decoration texts get the
// widths their texts take at the body's character size.

#include <cstdint>
#include <span>

#include "control/styles/header_footer_record.h"

namespace vlk {

class CDocTextStores;

// Rebinds the fields of the texts of areas 1, 2, 5 and 6 (odd and even top, odd and even
// bottom) of the records at charSize. 1 when all four succeeded; 0 when a record names no
// store or a store's fields cannot be rebound (the areas after it are still rebound).
[[nodiscard]] int32_t RebindDecorationFields(CDocTextStores& stores,
                                             std::span<const CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> records,
                                             int32_t charSize);

}  // namespace vlk
