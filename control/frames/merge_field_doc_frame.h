#pragma once
// A print-merge field (frame kind 3): a decorated box that shows the text of one print-merge
// item.

#include <cstdint>

#include "control/frames/doc_frame.h"
#include "control/frames/frame_decoration.h"
#include "control/styles/frame_text_format.h"

namespace vlk {

class CMergeFieldDocFrame : public CDocFrame {
public:
    CMergeFieldDocFrame();

    uint16_t GetKind() const override { return kMergeField; }
    CFrameTextFormat* GetBoxRecord() override { return &boxRecord_; }
    CFrameDecoration* GetDecoration() const override { return &decoration_; }

    const CFrameTextFormat& GetTextLayout() const { return boxRecord_; }
    // Byte 5 of the text layout (the writing direction), without undo.
    void SetTextLayoutByte5(uint8_t value) { boxRecord_.TextFlow = value; }

    // The print-merge item the field shows; the setter records the old number for undo first
    // (undo 54).
    int32_t GetMergeItem() const { return mergeItem_; }
    void SetMergeItem(int32_t item);
    // The frame that follows in the chain; null at its end.
    CDocFrame* GetNextChainFrame() const;

    // Records: links, box layout block, decoration and the merge item chunk in the MergeField
    // stream.
    [[nodiscard]] int32_t Save(CFrameStreamSet& streams) override;
    [[nodiscard]] int32_t Load(CFrameStreamSet& streams) override;

    // Undo 51 (the text layout) and 54 (the merge item); the other codes go to the base.
    [[nodiscard]] int32_t RecordUndo(uint32_t code) override;
    [[nodiscard]] int32_t RestoreUndo(CUndoJournal& journal, uint32_t code) override;
    // Before a user deletion: records properties, decoration, text layout and merge item, then
    // leaves its chain.
    void Detach() override;
    void Discard() override;

private:
    void CountIn(CDocFrameTable& table, int32_t delta) override;

    CFrameTextFormat boxRecord_;
    int32_t mergeItem_ = 0;
    int32_t trailingWord_ = -1;  // kept as it is
    mutable CFrameDecoration decoration_;
};

}  // namespace vlk
