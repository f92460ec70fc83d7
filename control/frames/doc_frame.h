#pragma once
// A frame of the document: an embedded object (kind 1), a layout box (2), a print-merge field
// (3) or a figure (4), known everywhere by its index in the document's frame table.

#include <cstdint>

#include "control/styles/frame_text_format.h"

namespace vlk {

class CDocFrame {
public:
    static constexpr uint16_t kEmbeddedObject = 1;
    static constexpr uint16_t kLayoutBox = 2;
    static constexpr uint16_t kMergeField = 3;
    static constexpr uint16_t kFigure = 4;

    virtual ~CDocFrame() = default;
    CDocFrame(const CDocFrame&) = delete;
    CDocFrame& operator=(const CDocFrame&) = delete;

    virtual uint16_t GetKind() const = 0;
    // The text store of the frame's text; -1 for kinds without a text.
    virtual int32_t GetTextStoreId() const { return -1; }
    // The box record (text format) of the kinds with a text of their own; null for the others.
    virtual CFrameTextFormat* GetBoxRecord() { return nullptr; }

    // Width and height of the frame, 1/100 mm.
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    void SetSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }

    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    // The frame's flag word, kept by the frame operations; walks of the table filter on it.
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }

protected:
    CDocFrame() = default;

private:
    int32_t index_ = -1;
    uint32_t flags_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// A layout box: a frame with a text of its own.
class CLayoutBoxDocFrame final : public CDocFrame {
public:
    explicit CLayoutBoxDocFrame(uint16_t textStoreId) : textStoreId_(textStoreId) { ResetFrameTextFormat(boxRecord_); }

    uint16_t GetKind() const override { return kLayoutBox; }
    int32_t GetTextStoreId() const override { return textStoreId_; }
    CFrameTextFormat* GetBoxRecord() override { return &boxRecord_; }

private:
    uint16_t textStoreId_;
    CFrameTextFormat boxRecord_;
};

}  // namespace vlk
