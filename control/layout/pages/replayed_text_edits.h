#pragma once
// The changes an undo or a redo makes to the main text, as the page layout follows them. Each
// change reaches the layout as it is replayed (NoteTextChanged: the later lines take the shift,
// the changed line and the papers around it are flagged) and is kept; after the replay the
// papers of the kept changes are laid out again, building only the changed lines and what they
// reach (CALayoutManager::RecheckPaperOfLine with the edited lines). A text or its attributes
// written back over a range (an overwrite) moves nothing: its laid-out lines and the papers that
// show them are flagged, the paper of the first line of the earliest one is laid out again with
// the others, and the remaining papers as they are asked for. A change of another text, or more changes than are
// kept, leaves the layout to be laid out again as a whole.
//
// The document model registers it as the layout's dependent of the text store table; it hears
// only the replayed changes (an edit tells the layout itself).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "control/textstore/text_store_observer.h"

namespace vlk {

class CALayoutManager;

class CAReplayedTextEdits final : public ITextStoreObserver {
public:
    static constexpr size_t kMostKept = 16;

    explicit CAReplayedTextEdits(CALayoutManager& manager) : manager_(manager) {}

    void OnStoreInsertReplayed(CTextStore& store, int32_t pos, int32_t n) override { Follow(store, pos, n); }
    void OnStoreDeleteReplayed(CTextStore& store, int32_t pos, int32_t n) override { Follow(store, pos, -n); }
    void OnStoreOverwriteReplayed(CTextStore& store, int32_t pos, int32_t n) override;

    // Lays out again the papers of the changes kept since the last call (or Forget) and forgets
    // them. True when every change since then was followed (also when there was none); false
    // when one was not, and the layout must be laid out again as a whole.
    [[nodiscard]] bool RelayoutFollowed();
    // Forgets the kept changes: the layout was laid out again as a whole.
    void Forget();

private:
    void Follow(CTextStore& store, int32_t pos, int32_t delta);

    CALayoutManager& manager_;
    // Where each kept change lies in the text as it is now: later changes move the positions
    // after them.
    std::vector<int32_t> positions_;
    // The start of the earliest line an overwrite flagged; -1 none.
    int32_t firstOverwritten_ = -1;
    bool lost_ = false;
};

}  // namespace vlk
