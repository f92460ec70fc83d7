#pragma once
// An embedded-object frame (kind 1): a box that shows an OLE object through its client item,
// with an optional hyperlink, clickable map and source record.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "control/frames/doc_frame.h"
#include "control/frames/link_records.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CUndoJournal;
class CVadFrameInfo;

class CEmbedDocFrame final : public CDocFrame {
public:
    // Record flag bits that mirror which link records are present.
    static constexpr uint32_t kHyperlinkFlag = 0x1;
    static constexpr uint32_t kClickableMapFlag = 0x2;
    static constexpr uint32_t kSourceFlag = 0x4;

    // The states of the object's optional capabilities (hit interface, baseline metrics,
    // outline): not asked yet, missing, present.
    static constexpr int32_t kNotAsked = 0;
    static constexpr int32_t kUnsupported = 1;
    static constexpr int32_t kSupported = 2;

    CEmbedDocFrame() = default;
    ~CEmbedDocFrame() override;

    uint16_t GetKind() const override { return kEmbeddedObject; }

    // ---- Link records ----
    CHyperlinkRecord* GetHyperlinkRecord() { return &hyperlink_; }
    CClickableMapRecord* GetClickableMapRecord() { return &map_; }
    CSourceRecord* GetSourceRecord() { return &source_; }
    // Whether the hyperlink's Address or SubAddress is set.
    bool HasLinkRecords() const { return hyperlink_.Address.IsSet() || hyperlink_.SubAddress.IsSet(); }
    // Replaces the clickable map (CClickableMapRecord::SetMap).
    [[nodiscard]] int32_t SetMap(std::span<const uint8_t> block) { return map_.SetMap(block); }
    // The record flags of the three records from their presence.
    void UpdateLinkRecordFlags();
    uint32_t GetRecordFlags() const { return recordFlags_; }
    void SetRecordFlags(uint32_t bits, bool on) { recordFlags_ = on ? (recordFlags_ | bits) : (recordFlags_ & ~bits); }

    // ---- Hit tests (frame coordinates) ----
    // The link under point: 1 with its address and sub-address (views valid until the next hit
    // test or change of the records); 0 when none.
    [[nodiscard]] int32_t HitTestLink(plat::gfx::Point point, std::u16string_view& address,
                                      std::u16string_view& subAddress);
    // The object's own answer: true for a hit, false for a miss, nullopt when the object cannot
    // tell (no item, no object or no hit interface).
    std::optional<bool> ObjectHitTest(plat::gfx::Point point);
    // Whether the object has a hit interface.
    bool SupportsObjectHitTest();
    // Whether point hits the frame.
    bool HitTest(plat::gfx::Point point);

    // ---- Baseline ----
    // The distance from the frame's top to the object's baseline, at least 0: 1 with it; 0
    // without item, for a Type other than 0 or when the object reports no metrics.
    [[nodiscard]] int32_t GetBaselineOffset(int32_t& out);
    // GetBaselineOffset, for mode 0 only when the item's baseline flag is clear and for mode 1
    // only when it is set.
    [[nodiscard]] int32_t GetBaselineOffsetIf(int32_t& out, int32_t mode);

    // ---- The OLE item ----
    // The item; with load, its object is loaded first (null when that fails, and after one
    // failure the frame stops trying).
    CVadFrameInfo* GetOleItem(bool load);
    // Attaches the item (borrowed from the client document) and marks it for update.
    void SetOleItem(CVadFrameInfo* item);
    bool HasItemLoadFailed() const { return itemLoadFailed_; }
    // Placing the frame marks the item for update.
    void Place();

    // ---- Undo ----
    // Codes 55 (item extents), 56 (the item), 118-120 (the link records): the data of the
    // present value; other codes go to the base. 0 when the journal refuses the data.
    [[nodiscard]] int32_t RecordUndo(uint32_t code);
    // Takes back a record of the codes above; 0 when its data does not come back whole.
    [[nodiscard]] int32_t RestoreUndo(CUndoJournal& journal, uint32_t code);
    // Before a user deletion: records the base data, then detaches the item (which stays in the
    // client document) and records the link records, so that undo reattaches them.
    void Detach();

private:
    CUndoJournal* Journal() const;
    // Pops the item pointer of code 56 and reattaches it; 0 when it is not an item of the
    // client document.
    int32_t RestoreItem(CUndoJournal& journal);

    CHyperlinkRecord hyperlink_;
    CClickableMapRecord map_;
    CSourceRecord source_;
    bool itemLoadFailed_ = false;
    int32_t reserved_ = 0;
    int32_t outlineState_ = kNotAsked;
    CVadFrameInfo* item_ = nullptr;
    int32_t baselineState_ = kNotAsked;
    int32_t hitInterfaceState_ = kNotAsked;
    uint32_t recordFlags_ = 0;
};

}  // namespace vlk
