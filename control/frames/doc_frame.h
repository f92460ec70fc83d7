#pragma once
// A frame of the document: an embedded object (kind 1), a layout box (2), a print-merge field
// (3) or a figure (4), known everywhere by its index in the document's frame table. The base
// holds what every kind shares: the chain links, the property block, z-order and layer, the
// state bits and the undo bookkeeping of every property change (a setter records the old value
// before it changes anything, nothing for an unchanged value or while the journal is
// suspended).

#include <cstdint>
#include <optional>

#include "control/frames/frame_descriptor.h"
#include "control/frames/frame_placement.h"
#include "control/frames/frame_properties.h"
#include "control/frames/frame_wrap.h"
#include "control/styles/frame_text_format.h"

namespace vlk {

class CDocFrameTable;
class CFrameDecoration;
class CFrameStreamSet;
class CIndexMap;
class CUndoJournal;
class CVireonControl;
class CHyperlinkRecord;
class CClickableMapRecord;
class CSourceRecord;

class CDocFrame {
public:
    static constexpr uint16_t kEmbeddedObject = 1;
    static constexpr uint16_t kLayoutBox = 2;
    static constexpr uint16_t kMergeField = 3;
    static constexpr uint16_t kFigure = 4;

    // State bits.
    static constexpr uint32_t kInsertedState = 1;  // read by an insertion load, not committed
    static constexpr uint32_t kReaddState = 2;     // its chain goes to the page layout again
    static constexpr uint32_t kResizedState = 8;   // its size changed in an undo replay

    // Record flags of the property block.
    static constexpr uint32_t kHyperlinkRecord = 1;
    static constexpr uint32_t kClickableMapRecord = 2;
    static constexpr uint32_t kSourceRecord = 4;
    // Not a record: the frame may stand outside the area it is placed in (files without the
    // bit hold their frames inside).
    static constexpr uint32_t kMayLeaveAreaFlag = 8;

    // Text wrap modes (TextAlign).
    static constexpr int16_t kWrapAutomatic = 0;  // text on the wider side
    static constexpr int16_t kWrapBothSides = 1;
    static constexpr int16_t kWrapBefore = 2;  // text only before the frame
    static constexpr int16_t kWrapAfter = 3;   // text only after it
    static constexpr int16_t kWrapThrough = 4;  // text runs through the frame
    static constexpr int16_t kWrapNone = 5;     // text above and below only

    // A point this far inside the frame's edge is near its border.
    static constexpr int32_t kBorderReach = 100;

    virtual ~CDocFrame() = default;
    CDocFrame(const CDocFrame&) = delete;
    CDocFrame& operator=(const CDocFrame&) = delete;

    // The kind (1-4); 0xFFFF until set. The kinds answer their own.
    virtual uint16_t GetKind() const { return static_cast<uint16_t>(kind_); }
    void SetKind(int16_t kind) { kind_ = kind; }
    // The text store of the frame's text; -1 for kinds without a text.
    virtual int32_t GetTextStoreId() const { return -1; }
    // The box record (text format) of the kinds with a text of their own; null for the others.
    virtual CFrameTextFormat* GetBoxRecord() { return nullptr; }
    // The part of `in` left free beside the wrap region, side 0 for vertical text; 0 when the
    // frame cannot tell (the frame kinds that know their shape answer).
    [[nodiscard]] virtual int32_t GetFreeRect(FrameRect& out, const FrameRect& in, int32_t side) const;

    // ---- the property block ----
    const CFrameProperties& GetProperties() const { return props_; }
    int16_t GetType() const { return props_.Type; }
    int16_t GetPageFrameBase() const { return props_.PageFrameBasePosition; }
    int16_t GetCharFrameBase() const { return props_.CharFrameBasePosition; }
    int16_t GetHAlign() const { return props_.HAlign; }
    int16_t GetVAlign() const { return props_.VAlign; }
    int32_t GetHOffset() const { return props_.HOffset; }
    int32_t GetVOffset() const { return props_.VOffset; }
    int32_t GetWidth() const { return props_.Width; }
    int32_t GetHeight() const { return props_.Height; }
    int16_t GetTextAlign() const { return props_.TextAlign; }
    int32_t GetTextMargin() const { return props_.TextMargin; }
    int16_t GetTextAlignAsDecoration() const { return props_.TextAlignAsDecoration; }
    // Copies the name into a buffer of 33 units.
    void GetName(char16_t* buffer) const;
    int32_t IsNotPrinted() const { return props_.Print == 0 ? 1 : 0; }
    int32_t IsPageFrameBaseZero() const { return props_.PageFrameBasePosition == 0 ? 1 : 0; }
    // The frame rectangle (HOffset, VOffset, HOffset + Width, VOffset + Height), held to 32 bits.
    FrameRect GetRect() const;

    // Setters recording undo 50 once when a value changes.
    void SetType(int16_t value);
    void SetPageFrameBase(int16_t value);
    void SetCharFrameBase(int16_t value);
    void SetAlignment(int16_t hAlign, int16_t vAlign);
    void SetHAlign(int16_t value);
    void SetVAlign(int16_t value);
    void SetOffset(int32_t hOffset, int32_t vOffset);
    void SetHOffset(int32_t value);
    void SetVOffset(int32_t value);
    // The size setters also release the decoration's cached shapes.
    void SetSize(int32_t width, int32_t height);
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    // Offsets and size at once (one undo record).
    void SetRect(const FrameRect& rect);
    void SetTextAlign(int16_t value);
    void SetTextMargin(int32_t value);
    void SetTextAlignAsDecoration(int16_t value);
    // Records undo 50 even for an unchanged name; keeps at most 32 units.
    void SetName(const char16_t* name);
    // No undo.
    void SetPrint(int32_t print) { props_.Print = print; }
    // The print flag with the old settings journaled, as the other property setters do.
    void ChangePrint(int32_t print);
    void SetRecordFlags(uint32_t bits, bool on);
    int32_t TestRecordFlags(uint32_t bits) const { return (props_.RecordFlags & bits) != 0 ? 1 : 0; }
    bool MayLeaveArea() const { return TestRecordFlags(kMayLeaveAreaFlag) != 0; }
    void SetMayLeaveArea(bool on) { SetRecordFlags(kMayLeaveAreaFlag, on); }
    // The whole block without undo (loads and undo replays).
    void StoreProperties(const CFrameProperties& props) { props_ = props; }

    // ---- z-order and layer ----
    int32_t GetZOrder() const { return zOrder_; }
    void SetZOrder(int32_t zOrder) { zOrder_ = zOrder; }  // no undo
    int16_t GetLayer() const { return layer_; }
    void SetLayer(int16_t layer);  // undo 49
    void StoreLayer(int16_t layer) { layer_ = layer; }  // no undo (loads)
    int32_t GetSavedOrder() const { return savedOrder_; }
    void SetSavedOrder(int32_t order) { savedOrder_ = order; }

    // ---- text chains ----
    // The links while the frame is chainable, else -1.
    int32_t GetPrevLink() const { return chainable_ ? prevLink_ : -1; }
    int32_t GetNextLink() const { return chainable_ ? nextLink_ : -1; }
    // Only on a chainable frame and for a new value: undo 45 (46), then the link.
    void SetPrevLink(int32_t link);
    void SetNextLink(int32_t link);
    // Both links without undo (loads).
    void StoreLinks(int32_t prev, int32_t next) {
        prevLink_ = prev;
        nextLink_ = next;
    }
    bool IsChainable() const { return chainable_ != 0; }
    // Before the chain is cut in front of the frame: a frame that shows the chain's text makes
    // the chain it heads from then on show a text of its own. 1; 0 when that text cannot be made
    // (the chain is then not cut).
    [[nodiscard]] virtual int32_t TakeOwnChainText() { return 1; }
    // The links as read from an inserted document, before renumbering.
    int32_t GetOldPrevLink() const { return oldPrevLink_; }
    int32_t GetOldNextLink() const { return oldNextLink_; }
    void SetOldLinks(int32_t prev, int32_t next) {
        oldPrevLink_ = prev;
        oldNextLink_ = next;
    }

    // ---- place in the table ----
    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    // The index the frame had in the document it was read from; -1.
    int32_t GetSourceIndex() const { return sourceIndex_; }
    void SetSourceIndex(int32_t index) { sourceIndex_ = index; }
    CDocFrameTable* GetTable() const { return table_; }
    // The control of the owning table; null without a table.
    CVireonControl* GetDocument() const;

    // ---- state bits ----
    uint32_t GetStateBits() const { return state_; }
    void SetStateBits(uint32_t bits) { state_ |= bits; }
    void ClearStateBits(uint32_t bits) { state_ &= ~bits; }

    // ---- marking for copy, cut and delete ----
    void Mark();
    void Unmark();
    // The marked flag while the table's mark filter is on; 1 when it is off or without a table.
    int32_t IsMarked() const;

    // ---- placement and orientation ----
    int32_t GetPlacementKey() const { return placementKey_; }
    void SetPlacementKey(int32_t key) { placementKey_ = key; }
    virtual void Place(int32_t a, int32_t b, int32_t c, int32_t d);
    virtual void Validate() {}
    int32_t GetOrientationKey() const { return orientation_; }
    // Stores the key; turns the frame (ApplyOrientation) when an earlier key differs.
    void SetOrientationKey(int32_t key);
    virtual void ApplyOrientation(int32_t /*orientation*/) {}

    // ---- geometry, wrap and hit test (frame coordinates: (0, 0, Width, Height)) ----
    FrameRect GetLocalRect() const { return {0, 0, props_.Width, props_.Height}; }
    // The span of a line rectangle that the frame keeps free of text, by TextAlign and
    // TextMargin; 1 with start and end, 0 when it blocks nothing.
    [[nodiscard]] int32_t GetBlockedSpan(bool horizontal, const FrameRect& line, int32_t& start, int32_t& end) const;
    // 1 when the point lies outside the local rectangle shrunk by kBorderReach on every side.
    int32_t IsNearBorder(const FramePoint& point) const;
    virtual int32_t HitTest(const FramePoint& point) const;
    // The local rectangle reduced against clip (along the decoration's outline when text
    // follows it); non-zero when something is left.
    [[nodiscard]] virtual int32_t ClipToShape(FrameRect& rect, const FrameRect& clip) const;
    [[nodiscard]] virtual int32_t ClipToShapeEx(FrameRect& rect, const FrameRect& clip, int32_t flag) const;
    // As ClipToShape for a band that runs down the frame (a column of vertical text).
    [[nodiscard]] int32_t ClipColumnToShape(FrameRect& rect, const FrameRect& clip) const;
    virtual int32_t CapabilityA() const { return 0; }
    virtual int32_t CapabilityB() const { return 0; }
    // The figure number of a figure frame; -1 for the other kinds.
    virtual int32_t GetFigureNumber() const { return -1; }
    virtual void RefreshBounds() {}

    // How text wraps around the ruled-line outline: 0 not at all; 1 around the wrap outline.
    int32_t GetWrapKind() const { return wrapKind_; }
    void SetWrapKind(int32_t kind) { wrapKind_ = kind; }
    void SetWrapOutline(const FrameWrapOutline& outline) { outline_ = outline; }
    void ClearWrapOutline() { outline_.reset(); }
    // The outline's parts with kind 2 and 1; 0 (out unchanged) when the frame has no outline.
    [[nodiscard]] int32_t GetOutline(FrameOutlineInfo& out) const;
    // The frame's rectangle intersected with other (the outline's bounds instead while the frame
    // wraps around its outline); false when they do not overlap.
    [[nodiscard]] bool IntersectWrap(const FrameRect& other, FrameRect& out) const;

    // ---- decoration ----
    // The box kinds answer their decoration; null for the others.
    virtual CFrameDecoration* GetDecoration() const { return nullptr; }
    bool HasDecoration() const { return GetDecoration() != nullptr; }
    // Releases the decoration's cached shapes (rebuilt on demand).
    void InvalidateDecorationRegions() const;

    // ---- link records (embedded objects) ----
    virtual int32_t HasLinkRecords() const { return 0; }
    virtual CHyperlinkRecord* GetHyperlinkRecord() { return nullptr; }
    virtual CClickableMapRecord* GetClickableMapRecord() { return nullptr; }
    virtual CSourceRecord* GetSourceRecord() { return nullptr; }
    // Sets the record flags from the link records that the frame holds before a save; a frame
    // that holds none (whatever flags a damaged file gave it) has none to write.
    virtual void UpdateLinkRecordFlags() {
        SetRecordFlags(kHyperlinkRecord | kClickableMapRecord | kSourceRecord, false);
    }
    // 1 with the address and sub-address of the link under the point; 0 when none.
    virtual int32_t HitTestLink(const FramePoint& point, const char16_t*& address, const char16_t*& subAddress);
    // The baseline offset of an embedded object; 0 when it has none.
    virtual int32_t GetBaselineOffsetIf(int32_t& out, int32_t mode);
    virtual int32_t GetBaselineOffset(int32_t& out);

    // ---- records of the file ----
    // Each kind writes and reads its own records; the base has none and answers 0.
    [[nodiscard]] virtual int32_t Save(CFrameStreamSet& streams);
    [[nodiscard]] virtual int32_t Load(CFrameStreamSet& streams);
    // After an insertion load, with the map of old to new frame indices; 1.
    [[nodiscard]] virtual int32_t AfterInsertLoad(CIndexMap& indexMap);

    // ---- undo ----
    // Pushes what restores the property of `code` and the record {code, index}. 1, also when
    // nothing is recorded (no index, no journal, journal suspended); 0 after taking back its own
    // partial data.
    [[nodiscard]] virtual int32_t RecordUndo(uint32_t code);
    // Takes back the change of a record of `code` whose frame index was read already; records
    // the present value for the opposite replay. 1; 0 when a record cannot be written or read
    // or the frame lacks the part the code names.
    [[nodiscard]] virtual int32_t RestoreUndo(CUndoJournal& journal, uint32_t code);
    // Before a user deletion: records the frame's properties (50, and 53 when decorated).
    virtual void Detach();
    // Before a deletion in an undo replay: the kinds record their own data.
    virtual void Discard() {}

    // ---- Box frames (boxes) ----
    // ---- end Box frames ----

    // ---- Link records of embedded frames (links) ----
    // ---- end Link records of embedded frames ----

    // ---- Frame streams (streams) ----
    // Appends the frame's common record: saved order (u32), layer (u16) and the property block,
    // 44 bytes in the current layout, 102 in the older one (which holds the name instead of the
    // print word, the record flags and the reserved word). A figure's HOffset is stored less
    // figureShift.
    void WriteCommonRecord(class CChunkBuffer& buffer, bool currentFormat, int32_t figureShift) const;
    // Reads the record at the buffer's cursor: the saved order becomes the z-order, a figure's
    // HOffset gets figureShift back. False, with the frame unchanged, when the record does not
    // lie within the buffer.
    [[nodiscard]] bool ReadCommonRecord(class CChunkBuffer& buffer, bool currentFormat, int32_t figureShift);
    // Whether the frame was read by the load in progress (state bit kInsertedState).
    bool IsNewlyLoaded() const { return (state_ & kInsertedState) != 0; }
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
    // Layout boxes and merge fields stand in text chains.
    void SetChainable(bool chainable) { chainable_ = chainable ? 1 : 0; }
    // The journal that records the frame's changes now; null without a control or a journal,
    // and while the journal is suspended.
    CUndoJournal* RecordingJournal() const;

private:
    friend class CDocFrameTable;
    // Adds (+1) or takes (-1) this frame to or from its table's live counts, for each class it
    // belongs to.
    virtual void CountIn(CDocFrameTable& /*table*/, int32_t /*delta*/) {}
    // Applies `change` to a copy of the block; when it differs, records undo 50 and stores it.
    template <class Change>
    bool ChangeProperties(Change change);
    [[nodiscard]] int32_t RestoreLink(CUndoJournal& journal, uint32_t code);
    [[nodiscard]] int32_t RestoreLayer(CUndoJournal& journal);
    [[nodiscard]] int32_t RestoreProperties(CUndoJournal& journal);
    [[nodiscard]] int32_t RestoreDecoration(CUndoJournal& journal);
    [[nodiscard]] int32_t PushDecoration(CUndoJournal& journal, int32_t& pushed);
    // The decoration's outline test when text follows it: true with inside when it can be made.
    [[nodiscard]] bool HitDecorationOutline(const FramePoint& point, bool& inside) const;

    int32_t marked_ = 0;
    int32_t chainable_ = 0;
    CDocFrameTable* table_ = nullptr;
    int32_t prevLink_ = -1;
    int32_t nextLink_ = -1;
    CFrameProperties props_;
    int16_t kind_ = -1;
    int32_t zOrder_ = 1;
    int16_t layer_ = 0;
    int32_t savedOrder_ = 0;
    int32_t index_ = -1;
    int32_t sourceIndex_ = -1;
    int32_t oldPrevLink_ = -1;
    int32_t oldNextLink_ = -1;
    uint32_t state_ = 0;
    int32_t placementKey_ = -1;
    int32_t orientation_ = -1;
    int32_t wrapKind_ = 0;
    std::optional<FrameWrapOutline> outline_;
};

// A scratch frame that reads frame records from a stream: its Save, Load and AfterInsertLoad
// do nothing and answer 1. Never registered in a table.
class CPlainDocFrame final : public CDocFrame {
public:
    CPlainDocFrame() = default;
    [[nodiscard]] int32_t Save(CFrameStreamSet& /*streams*/) override { return 1; }
    [[nodiscard]] int32_t Load(CFrameStreamSet& /*streams*/) override { return 1; }
    [[nodiscard]] int32_t AfterInsertLoad(CIndexMap& /*indexMap*/) override { return 1; }
};

}  // namespace vlk
