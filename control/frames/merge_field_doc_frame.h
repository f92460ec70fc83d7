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
    ~CMergeFieldDocFrame() override;

    uint16_t GetKind() const override { return kMergeField; }
    CFrameTextFormat* GetBoxRecord() override { return &boxRecord_; }

    const CFrameTextFormat& GetTextLayout() const { return boxRecord_; }
    // Byte 5 of the text layout (the writing direction), without undo.
    void SetTextLayoutByte5(uint8_t value) { boxRecord_.TextFlow = value; }

    // The print-merge item the field shows; the setter records the old number for undo first.
    int32_t GetMergeItem() const { return mergeItem_; }
    void SetMergeItem(int32_t item);

    CFrameDecoration& Decoration() { return decoration_; }
    const CFrameDecoration& Decoration() const { return decoration_; }

private:
    void CountIn(CDocFrameTable& table, int32_t delta) override;

    CFrameTextFormat boxRecord_;
    int32_t mergeItem_ = 0;
    int32_t trailingWord_ = -1;
    CFrameDecoration decoration_;
};

}  // namespace vlk
