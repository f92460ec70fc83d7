#pragma once
// The vertical extent of a table block at a position: how far a line boundary may move.

#include <cstdint>

#include "control/tablerows/keisen_drawer.h"

namespace vlk {

class CTextPos;

class CKeisenRowLimits : public CKeisenDrawer {
public:
    // Low and high become the upper edges of the block's first and last line (lines of the
    // starting line's width; lines that are no table lines do not end it); high is half row
    // 2147483647 when the block runs on into lines not laid out. 1; 0 with error 5 off a table
    // line.
    [[nodiscard]] int FindRowLimitsAt(CVireonControl& control, const CTextPos& position, CTextPos& low, CTextPos& high,
                                      const CALayoutKey& key, int32_t page);
};

}  // namespace vlk
