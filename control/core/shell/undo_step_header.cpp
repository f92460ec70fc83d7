/*
 * Packs a step's opening state into one fixed-size block and unpacks it again, with a missing
 * caret carried as a run of 0xFF bytes.
 */
#include "control/core/shell/undo_step_header.h"

#include <algorithm>
#include <cstring>

#include "control/core/shell/undo_record_format.h"

namespace vlk {

void CUndoStepHeader::Encode(uint8_t* out) const {
    // Clears bytes 44 to 55 too, which no later store reaches.
    std::memset(out, 0, kSize);
    plat::StoreLittle<uint32_t>(out, stateFlags);
    if (caret) {
        std::memcpy(out + 4, caret->data(), caret->size());
    } else {
        std::memset(out + 4, 0xFF, UndoCaretPlace{}.size());
    }
    plat::StoreLittle<int32_t>(out + 40, activePane);
}

bool CUndoStepHeader::Decode(const uint8_t* in, uint32_t length, CUndoStepHeader& header) {
    if (length != kSize) return false;
    header.stateFlags = plat::LoadLittle<uint32_t>(in);
    UndoCaretPlace place;
    std::memcpy(place.data(), in + 4, place.size());
    // A single byte other than 0xFF makes it a caret, so a real place must not be all 0xFF.
    const bool noCaret = std::all_of(place.begin(), place.end(), [](uint8_t b) { return b == 0xFF; });
    header.caret = noCaret ? std::nullopt : std::optional<UndoCaretPlace>(place);
    header.activePane = plat::LoadLittle<int32_t>(in + 40);
    return true;
}

}  // namespace vlk
