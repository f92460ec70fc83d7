#pragma once
// The text chains of layout boxes and merge fields: the selected frames linked into one chain in
// the order they were selected, a chain split after a frame, a frame released from its chain.
// The boxes of a chain show one text: a link appends the text of the box that joins to the
// chain's (its numbering fields going on from the chain's) and gives it the chain's store; a split or a release gives the frames cut off a new,
// empty text. Merge fields only relink. Making the object opens one undo step of the document;
// every change it makes is journaled, so one undo takes a whole command back, also one that
// stopped halfway. The chains touched are laid out again and repainted.

#include <cstdint>
#include <span>

namespace vlk {

class CFrameController;

class CFrameLinkEdit {
public:
    explicit CFrameLinkEdit(CFrameController& controller);

    // The selected frames linked in selection order once the link rules allow it (the caller
    // checks them): layout boxes, or merge fields. false when a step fails (the links made
    // before it stay, for the undo step to take back).
    [[nodiscard]] bool Link();
    // For each selected frame in selection order: a layout box's chain split after it (the
    // first failure stops with false; the last box of a chain is passed over); a merge field's
    // chain cut after it; other kinds skipped.
    [[nodiscard]] bool SplitLink();
    // For each selected frame: a layout box released from its chain (the first failure stops
    // with false), a merge field taken out of its chain; other kinds skipped.
    [[nodiscard]] bool ReleaseLink();

    // The frames after the box form a chain of their own, with a new, empty text: false when the
    // box has no next frame or no store can be made (nothing changes then).
    [[nodiscard]] bool SplitBoxAfter(int32_t box);
    // The box leaves its chain, its neighbours linked to each other, and gets a new, empty text
    // of its own: true for a box in no chain; false when no store can be made.
    [[nodiscard]] bool ReleaseBox(int32_t box);
    // The merge field's chain cut after it, or the field taken out of its chain; always true.
    bool SplitMergeFieldAfter(int32_t field);
    bool ReleaseMergeField(int32_t field);

private:
    [[nodiscard]] bool LinkBoxes(std::span<const int32_t> boxes);
    [[nodiscard]] bool LinkTwoBoxes(int32_t before, int32_t box);
    [[nodiscard]] bool LinkMergeFields(std::span<const int32_t> fields);
    // The frame and every frame after it in its chain show the store.
    void SetChainStore(int32_t frame, int32_t store);
    // A new layout-box text store: its id, or -1 when it cannot be made.
    int32_t CreateBoxStore();
    // The layout of the frame's chain made anew and the chain repainted.
    void RelayoutChain(int32_t frame);

    CFrameController& controller_;
};

}  // namespace vlk
