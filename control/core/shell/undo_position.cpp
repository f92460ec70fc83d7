/*
 * Converts a position's seven words to and from little-endian bytes, so the stored form does not
 * depend on the host.
 */
#include "control/core/shell/undo_position.h"

#include <algorithm>

#include "control/core/shell/undo_record_format.h"

namespace vlk {

void CUndoPosition::Encode(uint8_t* out) const {
    for (size_t i = 0; i < words.size(); ++i) {
        plat::StoreLittle<int32_t>(out + 4 * i, words[i]);
    }
}

CUndoPosition CUndoPosition::Decode(const uint8_t* in, uint32_t length) {
    CUndoPosition position;
    // Only whole words count: 10 bytes fill two words and the last 2 bytes are ignored.
    const size_t whole = std::min<size_t>(length / 4, position.words.size());
    for (size_t i = 0; i < whole; ++i) {
        position.words[i] = plat::LoadLittle<int32_t>(in + 4 * i);
    }
    return position;
}

}  // namespace vlk
