#pragma once
// The drivers that convert the document's whole page setting between its page layout and the
// serializer's page-setting records.

#include <cstdint>

#include "control/records/doc_serializer.h"
#include "control/styles/doc_page_layout.h"

namespace vlk::settings_records {

// Hands the serializer, in order, the page format, line, value, split and gap records, the two
// line-breaking records, the base sizes and the two tab records. kOk, or the first failure
// (the records handed before it stay with the serializer).
[[nodiscard]] int32_t WritePageSetting(const CDocPageLayout& layout, CDocSerializer& serializer);

// Reads the records the serializer holds over a copy of the layout (records it lacks leave
// their fields as they were), after setting the fixed line-breaking values that the records
// do not carry. The base-sizes record, when there is one, becomes the serializer's base sizes
// first. The layout is replaced only on kOk.
[[nodiscard]] int32_t ReadPageSetting(CDocSerializer& serializer, CDocPageLayout& layout);

}  // namespace vlk::settings_records
