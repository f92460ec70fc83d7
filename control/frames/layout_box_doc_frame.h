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
    ~CLayoutBoxDocFrame() override;

    uint16_t GetKind() const override { return kLayoutBox; }
    // The box's text store; a box without one takes its chain head's (and keeps it). -1 when
    // the chain has no store.
    int32_t GetTextStoreId() const override;
    CFrameTextFormat* GetBoxRecord() override { return &boxRecord_; }

    // Changes the text store id, recording the old one for undo first.
    void SetTextStoreId(int32_t id);
    // Makes a layout-box text store for the box and takes its id; 0 when that fails.
    [[nodiscard]] int32_t CreateTextStore();
    // Deletes the box's own text store and sets the id to -1; 0 when the deletion fails.
    [[nodiscard]] int32_t DeleteTextStore();

    const CFrameTextFormat& GetTextLayout() const { return boxRecord_; }
    // Byte 5 of the text layout (the writing direction), without undo.
    void SetTextLayoutByte5(uint8_t value) { boxRecord_.TextFlow = value; }

    CFrameDecoration& Decoration() { return decoration_; }
    const CFrameDecoration& Decoration() const { return decoration_; }

    // Takes over a merge field: a text store of its own, the field's place and properties but
    // its name and print flag, its text layout and its decoration. 0 when no store can be made.
    [[nodiscard]] int32_t CopyFrom(const CMergeFieldDocFrame& field);

private:
    void CountIn(CDocFrameTable& table, int32_t delta) override;

    mutable int32_t textStoreId_;
    CFrameTextFormat boxRecord_;
    CFrameDecoration decoration_;
};

}  // namespace vlk
