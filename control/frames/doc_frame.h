#pragma once
// A frame of the document: an embedded object (kind 1), a layout box (2), a print-merge field
// (3) or a figure (4), known everywhere by its index in the document's frame table.

#include <cstdint>
#include <optional>

#include "control/frames/frame_placement.h"
#include "control/frames/frame_wrap.h"
#include "control/styles/frame_text_format.h"

namespace vlk {

class CDocFrameTable;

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
    // The part of `in` left free beside the wrap region, side 0 for vertical text; 0 when the
    // frame cannot tell (the frame kinds that know their shape answer).
    [[nodiscard]] virtual int32_t GetFreeRect(FrameRect& out, const FrameRect& in, int32_t side) const;

    // The frame rectangle, 1/100 mm.
    const FrameRect& GetRect() const { return rect_; }
    void SetRect(const FrameRect& rect) { rect_ = rect; }
    int32_t GetWidth() const { return HeldSum(rect_.right, -int64_t{rect_.left}); }
    int32_t GetHeight() const { return HeldSum(rect_.bottom, -int64_t{rect_.top}); }
    // Keeps the top left corner.
    void SetSize(int32_t width, int32_t height) {
        rect_ = {rect_.left, rect_.top, HeldSum(rect_.left, width), HeldSum(rect_.top, height)};
    }

    // How text wraps around the frame: 0 not at all; 1 around the wrap outline.
    int32_t GetWrapKind() const { return wrapKind_; }
    void SetWrapKind(int32_t kind) { wrapKind_ = kind; }
    void SetWrapOutline(const FrameWrapOutline& outline) { outline_ = outline; }
    void ClearWrapOutline() { outline_.reset(); }
    // The outline's parts with kind 2 and 1; 0 (out unchanged) when the frame has no outline.
    [[nodiscard]] int32_t GetOutline(FrameOutlineInfo& out) const;
    // The frame's rectangle intersected with other (the outline's bounds instead while the frame
    // wraps around its outline); false when they do not overlap.
    [[nodiscard]] bool IntersectWrap(const FrameRect& other, FrameRect& out) const;

    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    // The frame's flag word, kept by the frame operations; walks of the table filter on it.
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }

    // ---- Box frames (boxes) ----
    // ---- end Box frames ----

    // ---- Link records of embedded frames (links) ----
    // ---- end Link records of embedded frames ----

    // ---- Frame streams (streams) ----
    // ---- end Frame streams ----

    // ---- Frame saves, insertion loads and paste hints (saves) ----
    // ---- end Frame saves, insertion loads and paste hints ----

    // ---- Figure frames and figure data (figframes) ----
    // ---- end Figure frames and figure data ----

    // ---- Figure manager and figure library (figlib) ----
    // ---- end Figure manager and figure library ----

    // ---- Frames in the page layout (pagelayout) ----
public:
    // Where the page layout placed the frame; page -1 while it stands on no page.
    const CFramePlacement& GetPlacement() const { return placement_; }
    void SetPlacement(const CFramePlacement& placement) { placement_ = placement; }

private:
    CFramePlacement placement_;

public:
    // ---- end Frames in the page layout ----

protected:
    CDocFrame() = default;
    // The table that counts the frame while it holds it; null outside a table.
    CDocFrameTable* CountingTable() const { return table_; }

private:
    friend class CDocFrameTable;
    // Adds (+1) or takes (-1) this frame to or from its table's live counts, for each class it
    // belongs to.
    virtual void CountIn(CDocFrameTable& /*table*/, int32_t /*delta*/) {}

    int32_t index_ = -1;
    uint32_t flags_ = 0;
    FrameRect rect_;
    int32_t wrapKind_ = 0;
    std::optional<FrameWrapOutline> outline_;
    CDocFrameTable* table_ = nullptr;
};

// A frame with a box around a content of its own (layout boxes, embedded objects).
class CBoxDocFrame : public CDocFrame {
public:
    ~CBoxDocFrame() override;

protected:
    CBoxDocFrame() = default;
    void CountIn(CDocFrameTable& table, int32_t delta) override;
};

// A layout box: a box frame with a text of its own.
class CLayoutBoxDocFrame final : public CBoxDocFrame {
public:
    explicit CLayoutBoxDocFrame(uint16_t textStoreId) : textStoreId_(textStoreId) { ResetFrameTextFormat(boxRecord_); }
    ~CLayoutBoxDocFrame() override;

    uint16_t GetKind() const override { return kLayoutBox; }
    int32_t GetTextStoreId() const override { return textStoreId_; }
    CFrameTextFormat* GetBoxRecord() override { return &boxRecord_; }

private:
    void CountIn(CDocFrameTable& table, int32_t delta) override;

    uint16_t textStoreId_;
    CFrameTextFormat boxRecord_;
};

}  // namespace vlk
