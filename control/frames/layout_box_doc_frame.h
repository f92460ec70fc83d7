#pragma once
// A layout box (frame kind 2): a decorated box that shows a text of its own. The text can flow
// through a chain of boxes; only the head of a chain owns a text store, the other boxes take the
// head's.

#include <cstdint>

#include "control/frames/doc_frame.h"
#include "control/frames/frame_decoration.h"
#include "control/styles/frame_text_format.h"

namespace vlk {

class CMergeFieldDocFrame;

class CLayoutBoxDocFrame final : public CDocFrame {
public:
    static constexpr int32_t kTextStoreKind = 3;  // layout-box text

    // A box whose text is the store textStoreId (-1: none yet).
    explicit CLayoutBoxDocFrame(int32_t textStoreId = -1);

    uint16_t GetKind() const override { return kLayoutBox; }
    // The box's text store; a box without one takes its chain head's (and keeps it). -1 when
    // the chain has no store.
    int32_t GetTextStoreId() const override;
    CFrameTextFormat* GetBoxRecord() override { return &boxRecord_; }
    CFrameDecoration* GetDecoration() const override { return &decoration_; }

    // Changes the text store id, recording the old one for undo first (undo 52).
    void SetTextStoreId(int32_t id);
    // Makes a layout-box text store for the box and takes its id; 0 when that fails.
    [[nodiscard]] int32_t CreateTextStore();
    // Deletes the box's own text store and sets the id to -1; 0 when the deletion fails.
    [[nodiscard]] int32_t DeleteTextStore();

    const CFrameTextFormat& GetTextLayout() const { return boxRecord_; }
    // Byte 5 of the text layout (the writing direction), without undo.
    void SetTextLayoutByte5(uint8_t value) { boxRecord_.TextFlow = value; }

    // Takes over a merge field: a text store of its own, kind 2, the field's properties but its
    // name and print flag, its index, z-order, layer and state bits, its text layout and its
    // decoration. 0 when no store can be made.
    [[nodiscard]] int32_t CopyFrom(const CMergeFieldDocFrame& field);

    // Records: links, box layout block and decoration in the LayoutBox stream; a chain head's
    // text (and position tables) in the text segments numbered by its frame index.
    [[nodiscard]] int32_t Save(CFrameStreamSet& streams) override;
    [[nodiscard]] int32_t Load(CFrameStreamSet& streams) override;
    // A new, empty store for the box cut off its chain; the boxes after it forget the store they
    // took from the chain's head, and so show the new one. A box in a chain that runs in a
    // circle keeps showing the chain's text, since the cut leaves the circle one chain.
    [[nodiscard]] int32_t TakeOwnChainText() override;
    // Gives every box of an inserted chain the head's text store, deleting the stores the
    // other boxes brought.
    [[nodiscard]] int32_t AfterInsertLoad(CIndexMap& indexMap) override;

    // Undo 51 (the text layout) and 52 (the text store id); the other codes go to the base.
    [[nodiscard]] int32_t RecordUndo(uint32_t code) override;
    [[nodiscard]] int32_t RestoreUndo(CUndoJournal& journal, uint32_t code) override;
    // Before a user deletion: records properties, decoration, text layout and store id, then
    // leaves its chain (a head giving its store to the box after it), or deletes its text store
    // when it stands alone and no other box shows that store.
    void Detach() override;
    void Discard() override;

private:
    void CountIn(CDocFrameTable& table, int32_t delta) override;
    // Whether the save writes the chain's text with this box: its head, and in a copy of boxes
    // the first copied box of its chain.
    bool CarriesChainText(const CFrameStreamSet& streams) const;
    [[nodiscard]] bool SaveText(CFrameStreamSet& streams);
    [[nodiscard]] bool LoadText(CFrameStreamSet& streams);
    // Whether another layout box of the table shows this box's text store.
    [[nodiscard]] bool IsStoreSharedInTable(const CDocFrameTable& table) const;

    mutable int32_t textStoreId_;
    CFrameTextFormat boxRecord_;
    mutable CFrameDecoration decoration_;
};

}  // namespace vlk
