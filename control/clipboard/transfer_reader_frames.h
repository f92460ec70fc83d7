#pragma once
// The frames of a transfer document on the paste side: read into the target's frame table as
// new frames (their chains relinked among themselves), the pasted text's anchors given the new
// frames, and the frames handed to the page layout, which places them by their anchors once the
// text is in.

#include <cstdint>
#include <vector>

#include "control/frames/index_map.h"
#include "platform/storage/storage.h"

namespace vlk {

class CEditPublic;
class CTransferMerger;

// The frames a frame list brought in: their indices in the transfer document, in the order of
// their anchors, and the frames they became.
struct CPastedFrameList {
    std::vector<int32_t> sources;
    CIndexMap frames{};
};

// Pastes the document's frames for a place shown by a layout box of `layoutKind` and remaps the
// merger's text to them; a document without frames pastes none (its text must then hold no
// anchor); the number of anchors. Throws CpErrorCode: -112 or -113 for frames of types the
// place does not take, -2 for frame data or anchors that do not hold together, -7. Runs inside
// the paste's undo step, which takes the frames back on a later failure. `pasted`, when given,
// receives the frames that came in.
int32_t PasteDocumentFrames(CEditPublic& root, plat::IStorage* document, int32_t layoutKind, bool frameList,
                            CTransferMerger& merger, CPastedFrameList* pasted = nullptr);

}  // namespace vlk
