#pragma once
// An embedded-object frame (kind 1): a decorated box that shows an OLE object through its
// client item, with an optional hyperlink, clickable map and source record.

#include <cstdint>
#include <optional>
#include <span>

#include "control/frames/doc_frame.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/link_records.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CUndoJournal;
class CVadFrameInfo;

class CEmbedDocFrame final : public CDocFrame {
public:
    // The states of the object's optional capabilities (hit interface, baseline metrics,
    // outline): not asked yet, missing, present.
    static constexpr int32_t kNotAsked = 0;
    static constexpr int32_t kUnsupported = 1;
    static constexpr int32_t kSupported = 2;

    CEmbedDocFrame() = default;
    ~CEmbedDocFrame() override;

    uint16_t GetKind() const override { return kEmbeddedObject; }
    CFrameDecoration* GetDecoration() const override { return &decoration_; }

    // ---- link records ----
    CHyperlinkRecord* GetHyperlinkRecord() override { return &hyperlink_; }
    CClickableMapRecord* GetClickableMapRecord() override { return &map_; }
    CSourceRecord* GetSourceRecord() override { return &source_; }
    // Whether the hyperlink's Address or SubAddress is set.
    int32_t HasLinkRecords() const override;
    // Replaces the clickable map (CClickableMapRecord::SetMap).
    [[nodiscard]] int32_t SetMap(std::span<const uint8_t> block) { return map_.SetMap(block); }
    // The record flags of the three records from their presence.
    void UpdateLinkRecordFlags() override;

    // ---- hit tests (frame coordinates) ----
    // The link under point: 1 with its address and sub-address (null when none; valid until the
    // next hit test or change of the records); 0 when none.
    int32_t HitTestLink(const FramePoint& point, const char16_t*& address, const char16_t*& subAddress) override;
    // The object's own answer: true for a hit, false for a miss, nullopt when the object cannot
    // tell (no item, no object or no hit interface).
    std::optional<bool> ObjectHitTest(const FramePoint& point) const;
    // Whether the object has a hit interface.
    bool SupportsObjectHitTest() const;
    int32_t HitTest(const FramePoint& point) const override;
    // Along the decoration when text follows it; else the object's own outline within the band
    // when it offers one, else the base.
    [[nodiscard]] int32_t ClipToShape(FrameRect& rect, const FrameRect& clip) const override;

    // ---- baseline ----
    // The distance from the frame's top to the object's baseline, at least 0: 1 with it; 0
    // without item, for a Type other than 0 or when the object reports no usable metrics.
    int32_t GetBaselineOffset(int32_t& out) override;
    // GetBaselineOffset, for mode 0 only when the item's baseline flag is clear and for mode 1
    // only when it is set.
    int32_t GetBaselineOffsetIf(int32_t& out, int32_t mode) override;

    // ---- the OLE item ----
    // The item; with load, its object is loaded first (null when that fails, and after one
    // failure the frame stops trying).
    CVadFrameInfo* GetOleItem(bool load) const;
    // Attaches the item (borrowed from the client document; null detaches) and marks it for
    // update.
    void SetOleItem(CVadFrameInfo* item);
    bool HasItemLoadFailed() const { return itemLoadFailed_; }
    // Placing the frame marks the item for update.
    void Place(int32_t a, int32_t b, int32_t c, int32_t d) override;

    // ---- a control frame in the text ----
    // The 16-bit placement value of a frame that stands in the text (the HTML import writes 1,
    // 2, 3 or 0 for its top, middle, bottom and baseline alignments) and a further 16-bit
    // setting (1 on the frames of the HTML controls); both 0 until set, and not saved.
    uint16_t GetPlacementValue() const { return placementValue_; }
    void SetPlacementValue(uint16_t value) { placementValue_ = value; }
    uint16_t GetFrameOption() const { return frameOption_; }
    void SetFrameOption(uint16_t value) { frameOption_ = value; }

    // ---- the file ----
    // Notes an embedded frame in the table and writes (reads) the decoration chunks of the
    // EmbedFrame stream; 0 without the stream or when a chunk fails.
    [[nodiscard]] int32_t Save(CFrameStreamSet& streams) override;
    [[nodiscard]] int32_t Load(CFrameStreamSet& streams) override;

    // ---- undo ----
    // Codes 55 (item extents), 56 (the item) and 118-120 (the link records) push the present
    // value first; every code then goes to the base. 0 when the journal refuses the data.
    [[nodiscard]] int32_t RecordUndo(uint32_t code) override;
    // Code 55 with the given presentation extent and offset as its data (the values before a
    // change the caller is about to make); 0 when the journal refuses it, 1 also when nothing
    // records.
    [[nodiscard]] int32_t RecordExtentsUndo(plat::gfx::Size saved, plat::gfx::Point offset);
    // Takes back a record of the codes above; 0 when its data does not come back whole or the
    // item is not one of the client document's.
    [[nodiscard]] int32_t RestoreUndo(CUndoJournal& journal, uint32_t code) override;
    // Before a user deletion: the base records, then the item is detached (it stays in the
    // client document) and the link records are recorded, so that undo reattaches them.
    void Detach() override;
    // Before a deletion in an undo replay: the item and link records as in Detach.
    void Discard() override;

private:
    void CountIn(CDocFrameTable& table, int32_t delta) override;
    // Records 56 and detaches the item, then records the link records present.
    void ReleaseItemAndRecords();
    [[nodiscard]] int32_t RestoreExtents(CUndoJournal& journal);
    [[nodiscard]] int32_t RestoreItem(CUndoJournal& journal);
    // The outline rectangle the object gives within band, when it offers one.
    std::optional<FrameRect> ObjectOutline(const FrameRect& band) const;

    CHyperlinkRecord hyperlink_;
    CClickableMapRecord map_;
    CSourceRecord source_;
    // The decoration's wrap shapes are a cache built on demand, also by the const queries.
    mutable CFrameDecoration decoration_;
    mutable bool itemLoadFailed_ = false;
    mutable int32_t outlineState_ = kNotAsked;
    CVadFrameInfo* item_ = nullptr;
    int32_t baselineState_ = kNotAsked;
    mutable int32_t hitInterfaceState_ = kNotAsked;
    uint16_t placementValue_ = 0;
    uint16_t frameOption_ = 0;
};

}  // namespace vlk
