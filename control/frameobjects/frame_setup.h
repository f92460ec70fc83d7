#pragma once
// The settings with which the frame controller makes the next frame: its anchor type,
// alignments, text alignment and margin, text direction, page-frame base position, merge field
// index and make kind. Every setting but the make kind, the merge field index and the
// layout-box-document flag persists between makes; ResetMake puts those three back. The
// duplicate count and that flag are also what a duplicate of the selected frames reads (whether
// a layout box's copy takes its text).

#include <cstdint>

#include "control/frames/frame_border.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/frame_descriptor.h"

namespace vlk {

class CFrameSetup {
public:
    // The make kinds (the frame kinds they make).
    static constexpr int16_t kMakeEmbeddedObject = 1;
    static constexpr int16_t kMakeLayoutBox = 2;
    static constexpr int16_t kMakeMergeField = 3;
    // The text direction of horizontal text; any other value makes the new frame's text vertical.
    static constexpr int16_t kHorizontalText = 1;

    // 0 character-anchored, 1 paragraph-anchored, 2 page-anchored.
    int16_t GetAnchorType() const { return anchorType_; }
    void SetAnchorType(int16_t type) { anchorType_ = type; }
    int16_t GetHAlign() const { return hAlign_; }
    void SetHAlign(int16_t value) { hAlign_ = value; }
    int16_t GetVAlign() const { return vAlign_; }
    void SetVAlign(int16_t value) { vAlign_ = value; }
    int32_t GetTextAlign() const { return textAlign_; }
    void SetTextAlign(int32_t value) { textAlign_ = value; }
    // Hundredths of a millimetre.
    int32_t GetTextMargin() const { return textMargin_; }
    void SetTextMargin(int32_t value) { textMargin_ = value; }
    int16_t GetTextDirection() const { return textDirection_; }
    void SetTextDirection(int16_t value) { textDirection_ = value; }
    bool IsVerticalText() const { return textDirection_ != kHorizontalText; }
    int16_t GetPageFrameBase() const { return pageFrameBase_; }
    int32_t GetMergeFieldIndex() const { return mergeFieldIndex_; }
    void SetMergeFieldIndex(int32_t index) { mergeFieldIndex_ = index; }
    int16_t GetMakeKind() const { return makeKind_; }
    void SetMakeKind(int16_t kind) { makeKind_ = kind; }
    bool GetLayoutBoxDocumentFlag() const { return layoutBoxDocument_; }
    void SetLayoutBoxDocumentFlag(bool on) { layoutBoxDocument_ = on; }
    // The copies a duplicate of the selected frames makes, as its starter stored it.
    int32_t GetDuplicateCount() const { return duplicateCount_; }
    void SetDuplicateCount(int32_t count) { duplicateCount_ = count; }

    // Copies the anchor type, alignments, text alignment and margin and page-frame base position
    // into a creation record; its kind, name, offsets and size stay.
    void FillFrameSpec(CFrameDescriptor& spec) const;
    // After a make: make kind 2, merge field index 1, layout-box-document flag on.
    void ResetMake();

    // The decoration a new box frame takes: its border and its wrap outline (all zero at first).
    CFrameBorder& GetDecorationBorder() { return border_; }
    const CFrameBorder& GetDecorationBorder() const { return border_; }
    CFrameOutline& GetDecorationOutline() { return outline_; }
    const CFrameOutline& GetDecorationOutline() const { return outline_; }

private:
    int16_t anchorType_ = 1;
    int16_t pageFrameBase_ = 1;
    int16_t hAlign_ = 0;
    int16_t vAlign_ = 0;
    int32_t textAlign_ = 1;
    int32_t textMargin_ = 200;
    int16_t makeKind_ = kMakeLayoutBox;
    int16_t textDirection_ = kHorizontalText;
    int32_t mergeFieldIndex_ = 1;
    bool layoutBoxDocument_ = true;
    int32_t duplicateCount_ = 1;
    CFrameBorder border_;
    CFrameOutline outline_;
};

}  // namespace vlk
