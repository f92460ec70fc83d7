#pragma once
// The document's table of unnamed text ranges {text store, start, end} that parts of the
// control register while they work; it owns its ranges.

#include <cstdint>

#include "control/textstore/id_map.h"

namespace vlk {

struct TextRange {
    uint16_t storeId = 0;
    int32_t start = 0;
    int32_t end = 0;
};

class CTextRangeTable {
public:
    CTextRangeTable() = default;
    ~CTextRangeTable();
    CTextRangeTable(const CTextRangeTable&) = delete;
    CTextRangeTable& operator=(const CTextRangeTable&) = delete;

    uint32_t GetCount() const { return ranges_.GetCount(); }

private:
    CIdMap<TextRange> ranges_;
};

}  // namespace vlk
