#pragma once
// The rows of a box range as the range object's members walk them, top to bottom: one for every
// shown display line between its corners, each holding the characters that begin inside the
// box's band of columns (block_rows.h).

#include <vector>

#include "control/clipboard/block_rows.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

// False when the band, its text or one of its lines cannot be had; a band without width has no
// rows.
[[nodiscard]] bool ReadBoxRows(CEditPublic& root, const CRangeUnit& range, std::vector<CBlockRow>& rows);

}  // namespace vlk
