#pragma once
// The table of one document's frames, indexed by frame index; a deleted frame leaves an empty
// slot, so an index stays valid for its frame's whole life. The table owns its frames, replays
// the frame records of the undo journal, and offers by-index forms of the frame properties
// (a bad index gives the stated default and changes nothing). Bit 31 of an index is ignored
// where GetFrame looks a frame up.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/core/shell/undo_replay_handler.h"
#include "control/core/shell/vireon_control.h"
#include "control/frames/doc_frame.h"
#include "control/frames/figure_manager.h"
#include "control/frames/index_map.h"
#include "control/styles/frame_box_source.h"

namespace vlk {

class IV5TextDocument;

class CFrameStreamSet;
class CVireClientDoc;
class IFrameLayout;
class IFrameOutlineGraphics;
struct CDocElementInfo;

// A walk over the frames of a table: start it with index -1.
struct FrameIterator {
    int32_t index = -1;
    CDocFrame* frame = nullptr;
};

class CDocFrameTable final : public IFrameBoxSource, public IUndoReplayHandler {
public:
    // Registers the table with the control's undo journal for the frame record codes.
    explicit CDocFrameTable(CVireonControl* control);
    ~CDocFrameTable();
    CDocFrameTable(const CDocFrameTable&) = delete;
    CDocFrameTable& operator=(const CDocFrameTable&) = delete;

    CVireonControl* GetControl() const { return control_; }
    // The control's journal; null without a control or a journal.
    CUndoJournal* GetJournal() const;

    // ---- lookup and registration ----
    // The frame at an index (bit 31 ignored), or null.
    CDocFrame* GetFrame(int32_t index) const;
    // Whether 0 <= index < size and the slot holds a frame.
    bool IsValidIndex(int32_t index) const;
    // The frame when it has the kind, else null (bit 31 ignored).
    CDocFrame* GetFrameOfKind(int32_t index, uint16_t kind) const;
    // The number of slots, empty ones included.
    int32_t GetSlotCount() const { return static_cast<int32_t>(frames_.size()); }
    // Gives a new frame the first empty slot (always a new one at the end while slot reuse is
    // off), puts it on top of the z-order and records undo 44. Its index; -1 when the table
    // cannot grow (the frame is destroyed).
    [[nodiscard]] int32_t RegisterFrame(std::unique_ptr<CDocFrame> frame);
    // Registers a new frame and gives it the descriptor's properties without recording them one
    // by one, then records its whole property block (undo 50) and writes its index into the
    // descriptor. 1; 0 when the frame is null or cannot be registered.
    [[nodiscard]] int32_t CreateFromDescriptor(std::unique_ptr<CDocFrame> frame, CFrameDescriptor& descriptor);
    // A frame a load made under its stored number: it takes slot index (the table grows to it)
    // and goes on top of the z-order, without undo. The index; -1 when the slot is taken, the
    // index is negative or the table cannot grow (the frame is destroyed).
    [[nodiscard]] int32_t PlaceLoadedFrame(int32_t index, std::unique_ptr<CDocFrame> frame);
    // A new frame of kind 1-4 for this table, with its kind set and no index yet; null for any
    // other kind or when memory runs out.
    std::unique_ptr<CDocFrame> CreateFrame(int32_t kind);
    // The user's deletion: moves the frame to the top of the z-order, lets it record its
    // properties (Detach), destroys it and records undo 43. 0 when there is no such frame; else
    // 1 once the frame is gone, also when the journal failed to keep a record (it is then
    // cleared), so that the caller removes what refers to the frame.
    [[nodiscard]] int32_t DeleteFrame(int32_t index);
    // Deletion in an undo replay: as DeleteFrame with Discard instead of Detach.
    void RemoveFrame(int32_t index);
    // Takes the frame out of its slot, which stays empty, without any undo; null for a bad index.
    [[nodiscard]] std::unique_ptr<CDocFrame> TakeFrame(int32_t index);
    // Deletes (DeleteFrame) every frame of an insertion load not yet committed.
    void DeletePendingFrames();
    // Deletes every frame and empties the table, which stays usable; with undo each goes by
    // DeleteFrame and the slots stay for the undo to put the frames back.
    void DeleteAllFrames(bool withUndo = false);
    // For a new document: every frame deleted without undo, the OLE document's items and the
    // figures reset. 1; 0 when the figure manager cannot be reset.
    [[nodiscard]] int32_t Reset();

    // ---- live counts ----
    // Frame objects the table holds.
    int32_t GetLiveFrameCount() const { return liveFrames_; }
    // Frames held of a kind (1-4), as the kinds count themselves; 0 for other kinds.
    int32_t GetKindCount(uint16_t kind) const;
    // For the kinds' counting of themselves while the table holds them.
    void AddToKindCount(uint16_t kind, int32_t delta);
    int32_t GetBoxFrameCount() const { return boxFrames_; }
    int32_t GetLayoutBoxCount() const { return layoutBoxes_; }

    // ---- iteration (each step moves the iterator on; 0 at the end) ----
    // The next slot that holds a frame whose state has one of the mask bits (any frame for
    // mask 0). At the end: 0, the index past the last slot, the frame null.
    [[nodiscard]] int32_t NextFrameWithState(FrameIterator& iterator, uint32_t mask) const;
    // The next frame that counts as marked.
    [[nodiscard]] int32_t NextMarkedFrame(FrameIterator& iterator) const;
    [[nodiscard]] int32_t NextFrame(FrameIterator& iterator, bool markedOnly) const;
    // Clears the state bits on every frame.
    void ClearFrameFlags(uint32_t bits);
    // Empties the map and fills it with {source index, frame index} of every frame of an
    // insertion load, in frame order, then sorts it. 0 when the map cannot grow.
    [[nodiscard]] int32_t ListFrameIds(CIndexMap& map) const;

    // ---- searches (in index order, the first hit) ----
    // The n-th frame (from 0) of a kind: 1 with its index; 0 with index -1.
    [[nodiscard]] int32_t FindNthFrameOfKind(uint16_t kind, int32_t n, int32_t& index) const;
    // The first frame of the kind with the name: 1 with its index; 0 with index -1.
    [[nodiscard]] int32_t FindFrameByName(uint16_t kind, const char16_t* name, int32_t& index) const;
    // The figure frame with the figure number; -1 when none.
    int32_t FindFigureFrame(int32_t figureNumber) const;
    // The figure number of a figure frame; -1 for any other frame and a bad index.
    int32_t GetFigureNumber(int32_t index) const;
    // The head of the chain of the first layout box whose text store is the given one; -1.
    int32_t FindChainHeadOfTextStore(int32_t textStoreId) const;
    // 1 with the text store of a layout box that heads its chain (head lookup on); else 0.
    [[nodiscard]] int32_t GetChainHeadTextStore(int32_t index, int32_t& textStoreId) const;
    // 0 when the name is longer than 32 units or a frame of the kind has it; else 1 (always 1
    // for an empty name).
    int32_t IsNameFree(const char16_t* name, uint16_t kind) const;

    // ---- marking ----
    void NoteMarkChange(bool on);
    void MarkFrame(int32_t index);
    int32_t IsFrameMarked(int32_t index) const;
    // For a figure frame only: flags its figure for transfer and marks the frame.
    void MarkFigureFrame(int32_t index);
    // Whether the frame's Type suits insertion context 0-7 (a bad index counts as Type 0);
    // when allowed and markFigure is set, a figure frame's figure is flagged for transfer.
    int32_t IsFrameAllowedIn(int32_t index, int32_t context, bool markFigure);
    int32_t GetMarkedCount() const { return markedCount_; }
    void SetMarkedCount(int32_t count) { markedCount_ = count; }
    // 1: IsMarked answers the marked flag; 0: every frame counts as marked.
    int32_t GetMarkFilter() const { return markFilter_; }
    void SetMarkFilter(int32_t filter) { markFilter_ = filter; }

    // ---- hand-over to the page layout ----
    // Flags (state bit 2) the first frame not marked of every chain that holds a marked frame.
    void PrepareChainsForDelete();
    // Hands every frame with state bit 2 to the page layout again.
    void ReaddFlaggedFrames();
    // HitTest of the frame with the point made relative to the frame's origin; -1 for a bad
    // index.
    int32_t HitTestFrame(int32_t index, int32_t frameX, int32_t frameY, int32_t pointX, int32_t pointY) const;
    // The frame's placement key becomes -1 and it validates itself.
    void ResetPlacement(int32_t index);
    // Gives the OLE item of every embedded frame resized by an undo replay its new extent,
    // then clears state bit 8 on every frame.
    void RefreshChangedOleExtents();
    // Deletes the text store of every layout box.
    void DeleteBoxTextStores();
    // The text store of the layout box at a valid index (undo 52).
    void SetBoxTextStoreId(int32_t index, int32_t textStoreId);
    CFrameDecoration* GetDecoration(int32_t index) const;
    // A merge field becomes a layout box in its slot with its properties, text and decoration,
    // without undo. 1; 0 for any other frame or on failure (the merge field stays).
    [[nodiscard]] int32_t ConvertMergeFieldToLayoutBox(int32_t index);
    // The panes draw the frame's laid-out rectangle again; nothing without a layout or for a
    // frame that is not laid out.
    void RedrawFrameArea(int32_t frameIndex) const;
    // Calls Place of the frame with the key stored as its placement key.
    void PlaceFrame(int32_t a, int32_t b, int32_t index, int32_t c, int32_t d, int32_t key);
    // SetOrientationKey with the journal suspended.
    void SetFrameOrientation(int32_t index, int32_t key);
    // Text wrap in page coordinates: the line rectangle moved by the origin into the frame (and
    // turned for vertical text), the frame's blocked span moved back. 0 for a bad index.
    [[nodiscard]] int32_t GetFrameBlockedSpan(int32_t index, bool horizontal, const FramePoint& origin, const FrameRect& line,
                                              int32_t& start, int32_t& end) const;
    // The part of a band of the frame's own text that its shape covers: the band given relative
    // to the frame's top left corner in line coordinates (for vertical text, horizontal false,
    // across the lines from the frame's right edge), the answer in the same coordinates. 1 with
    // out; 0 (out unchanged) when the shape misses the band or there is no such frame.
    [[nodiscard]] int32_t ClipBandToShape(int32_t index, bool horizontal, FrameRect& out, const FrameRect& band) const;

    // ---- by-index forms of the frame properties ----
    int32_t GetPrevLink(int32_t index) const;  // -1
    int32_t GetNextLink(int32_t index) const;  // -1
    int16_t GetFrameType(int32_t index) const;  // 0
    int16_t GetTextAlign(int32_t index) const;  // 0
    void SetTextAlign(int32_t index, int16_t value);
    void SetTextAlignAsDecoration(int32_t index, int16_t value);
    int32_t GetTextMargin(int32_t index) const;  // 0
    void SetTextMargin(int32_t index, int32_t value);
    void SetType(int32_t index, int16_t value);
    void SetPageFrameBase(int32_t index, int16_t value);
    void SetCharFrameBase(int32_t index, int16_t value);
    // 3 when the frame has a baseline offset, else its CharFrameBasePosition; 0.
    int16_t GetEffectiveCharFrameBase(int32_t index);
    void SetHAlign(int32_t index, int16_t value);
    void SetVAlign(int32_t index, int16_t value);
    void SetHOffset(int32_t index, int32_t value);
    void SetVOffset(int32_t index, int32_t value);
    // A negative coordinate is raised to 0 for every kind but figures.
    void SetOffset(int32_t index, const FramePoint& point);
    void SetSize(int32_t index, int32_t width, int32_t height);
    int32_t GetWidth(int32_t index) const;   // -1
    int32_t GetHeight(int32_t index) const;  // -1
    void SetWidth(int32_t index, int32_t value);
    void SetHeight(int32_t index, int32_t value);
    // Copies the name into a buffer of 33 units; nothing for a bad index.
    void GetName(int32_t index, char16_t* buffer) const;
    // 0 for a name longer than 32 units, a name another frame of the kind has, or a bad index;
    // 1 for an empty name (nothing changes) and when stored.
    [[nodiscard]] int32_t SetName(int32_t index, const char16_t* name);
    int32_t IsNotPrinted(int32_t index) const;  // 1
    void SetPrint(int32_t index, int32_t print);
    // SetPrint with the frame's old settings journaled.
    void ChangePrint(int32_t index, int32_t print);
    [[nodiscard]] int32_t GetBaselineOffsetIf(int32_t index, int32_t& out, int32_t mode);  // 0
    CHyperlinkRecord* GetHyperlinkRecord(int32_t index) const;
    CClickableMapRecord* GetClickableMapRecord(int32_t index) const;
    CSourceRecord* GetSourceRecord(int32_t index) const;
    // An embedded-object frame's OLE state: 3 while its item is active in place, else its
    // placement value (CEmbedDocFrame::GetPlacementValue); 0 for any other frame or none.
    uint16_t GetFrameOleState(int32_t index) const;
    // An embedded-object frame's further setting; nothing for any other frame or none.
    void SetFrameOption(int32_t index, uint16_t value);
    int32_t HitTestLink(int32_t index, const FramePoint& point, const char16_t*& address, const char16_t*& subAddress);
    uint16_t GetFrameKind(int32_t index) const;  // 0xFFFF
    int32_t GetFrameZOrder(int32_t index) const;  // 0
    int32_t IsFrontLayer(int32_t index) const;    // 0
    int16_t GetPageFrameBase(int32_t index) const;  // 0
    int16_t GetHAlign(int32_t index) const;   // 0
    int16_t GetVAlign(int32_t index) const;   // 0
    int32_t GetHOffset(int32_t index) const;  // 0
    int32_t GetVOffset(int32_t index) const;  // 0
    // Whether the frame may stand outside the area it is placed in; false for a bad index.
    bool MayLeaveArea(int32_t index) const;
    // Width and height; out unchanged for a bad index.
    void GetFrameSize(int32_t index, int32_t& width, int32_t& height) const;
    int32_t GetFrameCapabilityA(int32_t index) const;  // 0
    int32_t GetFrameCapabilityB(int32_t index) const;  // 0
    int32_t IsFrameChained(int32_t index) const;       // 0
    // The text store of a frame's text; -1 for a bad index and for frames without a text.
    int32_t GetFrameTextStoreId(int32_t index) const;
    // The box record of a layout box or merge field (null for other kinds and a bad index) and
    // the size of a frame ({0, 0} for a bad index).
    CFrameTextFormat* GetFrameBoxRecord(int32_t index) const override;
    FrameBoxSize GetFrameSize(int32_t index) const override;

    // ---- wrap outline queries ----
    // The wrap outline of frame index (CDocFrame::GetOutline); 0 when there is no such frame.
    [[nodiscard]] int32_t GetFrameOutline(int32_t index, FrameOutlineInfo& out) const;
    // The wrap kind of frame index; 0 when there is no such frame.
    int32_t GetFrameWrapKind(int32_t index) const;
    // The part of rect left free beside frame index's wrap region, rect given in the box's text
    // coordinates: side non-zero for horizontal text (shifted by the left and top inner margins
    // for the query), 0 for vertical text (turned by the frame's height and shifted by the
    // right and top inner margins). 1 with out; 0 (out unchanged) when there is no such frame
    // or the frame cannot tell.
    [[nodiscard]] int32_t GetWrapRect(int32_t index, int32_t side, FrameRect& out, const FrameRect& rect) const;
    // When frame index wraps and has an outline, asks the ruled-line library ("DspWkKzr") for
    // the outline's shape on the graphics' canvas within rect and draws what it answers
    // (rectangle, polygon or ellipse) in a path of the graphics. Returns index when a shape was
    // drawn; 0 without the library or an answer, when the canvas takes no path, or for a shape
    // that does not hold together (the path is closed again).
    [[nodiscard]] int32_t DrawFrameOutline(int32_t index, IFrameOutlineGraphics& graphics, const FrameRect& rect) const;

    // ---- layers and z-order ----
    [[nodiscard]] int32_t SendBehindText(int32_t index);
    [[nodiscard]] int32_t BringInFrontOfText(int32_t index);
    // Moves a frame to a z-order (held to 1 .. live frames), the others closing up; records
    // undo 48. Nothing for a bad index or an unchanged order.
    void MoveToZOrder(int32_t index, int32_t zOrder);
    void MoveToFront(int32_t index);
    void MoveToBack(int32_t index);
    void MoveToFrontOrBack(int32_t index, bool front);
    // Exchanges the z-orders of two frames; records undo 47. Nothing when either is missing.
    void SwapZOrder(int32_t i, int32_t j);
    // Replays of records 48 and 47; 0 when the record's data is short.
    [[nodiscard]] int32_t UndoZOrder(CUndoJournal& journal);
    [[nodiscard]] int32_t UndoSwap(CUndoJournal& journal);

    // ---- chains ----
    [[nodiscard]] int32_t SetPrevLinkOf(int32_t index, int32_t link);
    [[nodiscard]] int32_t SetNextLinkOf(int32_t index, int32_t link);
    // first's next becomes second, second's previous first; 1 when both frames exist.
    [[nodiscard]] int32_t LinkFrames(int32_t first, int32_t second);
    // Cuts the chain before the frame; 0 when it has no previous frame.
    [[nodiscard]] int32_t SplitLink(int32_t index);
    // Takes the frame out of its chain, joining its neighbours; 0 for a bad index.
    [[nodiscard]] int32_t ReleaseLink(int32_t index);
    // The next (previous) frame of the chain: 1 with the index replaced; 0 (index kept) when
    // the frame does not exist or has no such link.
    [[nodiscard]] int32_t StepToNextLink(int32_t& index) const;
    [[nodiscard]] int32_t StepToPrevLink(int32_t& index) const;
    // The index becomes the head (tail) of its chain; unchanged outside a chain. A chain that
    // runs in a circle stops after as many steps as there are slots.
    void GoToChainHead(int32_t& index) const;
    void GoToChainTail(int32_t& index) const;
    // 1 when walking back from index reaches candidate; 0 when equal or the walk ends.
    int32_t IsChainPredecessor(int32_t index, int32_t candidate) const;

    // ---- undo replay ----
    // Replays a frame record (codes 43-59, 118-120). 1 when replayed or the frame no longer
    // exists; 0 on failure (a short record among them).
    [[nodiscard]] int32_t UndoFrameRecord(CUndoJournal& journal, uint32_t code);
    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;
    // The end of a replay: RefreshChangedOleExtents.
    void OnReplayEnd() override { RefreshChangedOleExtents(); }

    // ---- the document's neighbours ----
    // The document's figure manager, made and reset on first use; null when it cannot be made.
    CFigureManager* GetFigureManager();
    // The control's OLE container document and the page layout of the document (borrowed; null
    // while there is none).
    void SetClientDocument(CVireClientDoc* document) { clientDocument_ = document; }
    CVireClientDoc* GetClientDocument() const { return clientDocument_; }
    // What the conversion of layout-box texts of the older form needs of the document (null:
    // such texts cannot be converted).
    void SetV5TextDocument(IV5TextDocument* document) { v5TextDocument_ = document; }
    IV5TextDocument* GetV5TextDocument() const { return v5TextDocument_; }
    void SetLayout(IFrameLayout* layout) { layout_ = layout; }
    IFrameLayout* GetLayout() const { return layout_; }

    // ---- the state of a save, a load or a transfer ----
    int32_t IsCurrentFormat() const { return currentFormat_; }
    void SetCurrentFormat(int32_t current) { currentFormat_ = current; }
    int32_t HasEmbeddedObjects() const { return hasEmbedded_; }
    void SetHasEmbeddedObjects(int32_t has) { hasEmbedded_ = has; }
    int32_t HasLayoutBoxes() const { return hasLayoutBoxes_; }
    void SetHasLayoutBoxes(int32_t has) { hasLayoutBoxes_ = has; }
    int32_t HasFigures() const { return hasFigures_; }
    void SetHasFigures(int32_t has) { hasFigures_ = has; }
    int32_t GetInsertionBase() const { return insertionBase_; }
    void SetInsertionBase(int32_t base) { insertionBase_ = base; }
    CFrameStreamSet* GetTransferStreams() const { return transferStreams_; }
    void SetTransferStreams(CFrameStreamSet* streams) { transferStreams_ = streams; }
    int32_t GetFigureShift() const { return figureShift_; }
    void SetFigureShift(int32_t shift) { figureShift_ = shift; }
    int32_t GetNoSlotReuse() const { return noSlotReuse_; }
    void SetNoSlotReuse(int32_t off) { noSlotReuse_ = off; }
    int32_t GetRelinkOnInsert() const { return relinkOnInsert_; }
    void SetRelinkOnInsert(int32_t relink) { relinkOnInsert_ = relink; }
    int32_t GetHeadLookupOff() const { return headLookupOff_; }
    void SetHeadLookupOff(int32_t off) { headLookupOff_ = off; }
    int32_t IsLoading() const { return loading_; }
    void SetLoading(int32_t loading) { loading_ = loading; }

    // ---- OLE items ----
    // What CheckOleItemsBeforeSave answers when an item blocks the save.
    static constexpr int32_t kOleItemBlocksSave = 0x01011451;
    // Whether a whole-document load leaves the items' objects unloaded (set by the document
    // layer for a load from a plain file that the control's state does not exempt).
    void SetDeferObjectLoads(bool defer) { deferObjectLoads_ = defer; }
    // 0 while such a load runs, else 1; asked before an item's object is loaded.
    int32_t IsOleLoadAllowed() const;
    // Before a document save: kOleItemBlocksSave when an item that is not exempt is open for
    // saving outside the in-place states; else 0.
    int32_t CheckOleItemsBeforeSave() const;
    // 0 when an item of a frame is loaded, cannot be copied as it stands
    // (CVadFrameInfo::IsCopyBlocked) and is not active in place; else 1.
    int32_t AllObjectsCopyable() const;
    // Loads, from the document's source storage, the object of every item not loaded yet (with
    // markedOnly only the items of marked frames and those without a frame); an item that
    // cannot be loaded is passed over. 0 without a client document or source storage; else 1.
    [[nodiscard]] int32_t LoadOleObjects(bool markedOnly);

    // ---- Box frames (boxes) ----
    // Adds delta to the live counts that a box frame of kind (1-3) belongs to: its kind and the
    // box frames.
    void CountBoxFrame(uint16_t kind, int32_t delta);
    // ---- end Box frames ----

    // ---- Link records of embedded frames (links) ----
    // ---- end Link records of embedded frames ----

    // ---- Frame streams (streams) ----
    // Reads the frames of a document storage into the table in the current or the older
    // layout. 1 when the frames were read (also when there are none); 0 when an element is
    // damaged or of a newer version, or a frame cannot be made or loaded: nothing the load read
    // is then left in the table.
    [[nodiscard]] int32_t LoadFrames(plat::IStorage* storage, bool currentFormat);
    // The steps of a load over an open stream set, shared with the insertion load.
    // Before a load: the has-kind flags cleared, the insertion base set to the live frames,
    // the newly-loaded bit cleared on every frame and every OLE item's pending mark cleared.
    void ResetForLoad();
    // The Frame stream: every record read and checked before any frame is placed; a document
    // load places each frame at its stored index, an insertion appends it (recording its
    // creation) and keeps the stored index as its source index. New frames carry the
    // newly-loaded bit. 1; 0 for a damaged stream or a frame that cannot be made or placed.
    [[nodiscard]] int32_t LoadFrameRecords(CFrameStreamSet& streams);
    // The FrameName stream: names of the frames read; a name for no frame is passed over.
    [[nodiscard]] int32_t LoadFrameNames(CFrameStreamSet& streams);
    // After an insertion load: an inserted frame whose name another frame of its kind has
    // takes a free one, its name without a "~number" ending, cut to fit, then "~" and the
    // smallest number from 2 that no frame of the kind has; so a name finds one frame.
    void FreeInsertedNames();
    // The HyperLinkFrame stream: each record goes to its frame when the frame's record flags
    // say it has one; others are passed over.
    [[nodiscard]] int32_t LoadHyperLinkRecords(CFrameStreamSet& streams);
    // Every newly loaded frame reads its kind's records, in index order.
    [[nodiscard]] int32_t LoadKindRecords(CFrameStreamSet& streams);
    // The OLE items of the storage, when an embedded object was read. 1; 0 when the item
    // storage is damaged (no item is then added). An embedded frame whose item the storage does
    // not hold stays without one, as it was saved.
    [[nodiscard]] int32_t LoadOleItems(CFrameStreamSet& streams);
    // The items a load read, each given to the frame its record names (mapped through
    // sourceMap when inserting) when that frame was read by the load and has no item; an item
    // without such a frame stays unattached, and fails an insertion. 1; 0 on failure.
    [[nodiscard]] int32_t AttachLoadedItems(const CIndexMap& sourceMap, bool inserting);
    // Deletes the items that a failed load added to the client document; with keepDetached
    // those whose frames were deleted with undo stay for it.
    void DiscardLoadedItems(bool keepDetached);
    // The FigureData storage into the figure manager (merged when inserting); 1 without one.
    [[nodiscard]] int32_t LoadFigureData(CFrameStreamSet& streams);
    // After the records: the OLE items given to their frames; when inserting, the new frames'
    // z-orders raised by the insertion base, their chains relinked (through links, else through
    // the map of source indices alone) and the frames' own fix-ups run; the figures' layout
    // data linked; the newly-loaded bit cleared after a document load. 1; 0 on failure.
    [[nodiscard]] int32_t FinishLoad(CFrameStreamSet& streams, bool inserting,
                                     class IInsertedLinkResolver* links = nullptr);

private:
    // Takes every newly loaded frame out of the table, with the text store of a chain head and
    // the figure entry of a figure that the load made.
    void DiscardLoadedFrames();
    // The frame of this load saved at storedIndex (mapped from source to new indices when
    // sourceMap is given); null when the index names no frame of the load.
    CDocFrame* FindLoadedFrame(const CIndexMap* sourceMap, int32_t storedIndex) const;

public:
    // ---- end Frame streams ----

    // ---- Frame saves, insertion loads and paste hints (saves) ----
public:
    // The document save: every frame into the document storage (mode 2), whose elements the
    // save stamps with info. A document without frames writes no frame element and loses its
    // embedded-items storage. 1 or 0.
    [[nodiscard]] int32_t SaveFrames(plat::IStorage* storage, int32_t currentFormat, const CDocElementInfo& info);
    // The marked frames into a transfer stream set opened in mode 3, then their paste hints
    // into its storage. 1 only when every step succeeded.
    [[nodiscard]] int32_t SaveSelection(CFrameStreamSet& streams, int32_t currentFormat);
    // Reads the frames of a storage into this document as new frames (mode 1). 1; 0 with no
    // inserted frame left.
    [[nodiscard]] int32_t LoadForInsert(plat::IStorage* storage, int32_t currentFormat);
    // The clipboard's paste: decides from the paste hints (else from the Frame stream's Types)
    // whether the frames may go into the paste context, then inserts them with the figure
    // shift and relink flag given. 1; 0 with code -112, -113 or -7 for frames that may not be
    // pasted there, -7 when the insertion fails.
    [[nodiscard]] int32_t PasteFrames(plat::IStorage* storage, int32_t context, int32_t figureShift, int32_t relink,
                                      int32_t currentFormat, int32_t& code);
    // The clipboard's copy: the marked frames into the transfer stream set (SaveSelection)
    // with the figure shift given. 1 without a marked frame (nothing written).
    [[nodiscard]] int32_t CopySelectedFrames(int32_t figureShift, int32_t currentFormat);
    // The frame stream writers of a save: the Frame stream's count and frame records, the
    // FrameName stream and the HyperLinkFrame stream, of the marked frames only when markedOnly.
    [[nodiscard]] int32_t WriteFrameRecords(CFrameStreamSet& streams, bool markedOnly);
    [[nodiscard]] int32_t WriteFrameNames(CFrameStreamSet& streams, bool markedOnly);
    [[nodiscard]] int32_t WriteLinkRecords(CFrameStreamSet& streams, bool markedOnly);
    // Before a save: has-kind flags cleared, current format 1, link-record flags brought up to
    // date and the saved orders set: the z-orders, or for a selection the ranks 1, 2, 3 ... of
    // the marked frames' z-orders. 0 when memory runs out.
    [[nodiscard]] int32_t PrepareSave(bool selection);
    // 1 when the document has figures and a temporary figure memory holds one; else 0.
    int32_t HasTemporaryFigures();

private:
    // Every frame's (every marked frame's) Save with the mark filter off.
    [[nodiscard]] int32_t SaveEachFrame(CFrameStreamSet& streams, bool markedOnly);
    [[nodiscard]] int32_t SaveOleItems(CFrameStreamSet& streams, bool selection);
    [[nodiscard]] int32_t SaveFigures(CFrameStreamSet& streams, bool selection);
    // The steps of LoadForInsert over its stream set; 0 at the first that fails.
    [[nodiscard]] int32_t ReadInsertion(CFrameStreamSet& streams, plat::IStorage* storage);

public:
    // ---- end Frame saves, insertion loads and paste hints ----

    // ---- Figure frames and figure data (figframes) ----
    // ---- end Figure frames and figure data ----

    // ---- Figure manager and figure library (figlib) ----
    // ---- end Figure manager and figure library ----

    // ---- Frames in the page layout (pagelayout) ----
    // What the page layout reports: the frame stands on page `page`, anchored in a box of
    // layout kind `kind` (2 for a page or a column) of frame `anchor`, with the anchor box's
    // and its own absolute rectangle. Nothing for a bad index.
    void SetPlacedRect(int32_t index, int32_t page, int32_t kind, int32_t anchor, const FrameRect& anchorRect,
                       const FrameRect& rect);
    // The frame stands on no page.
    void ClearPlacement(int32_t index);
    // Whether the frame lies in vertical writing; kept with the placement, not an edit.
    void SetFrameVertical(int32_t index, int32_t vertical);
    // The page the layout last placed the frame on; -1 when on none or for a bad index.
    int32_t GetPlacedPage(int32_t index) const;
    // 1 for a figure frame; 0 for other frames and bad indexes.
    int32_t IsFigureFrame(int32_t index) const;
    // ---- end Frames in the page layout ----

private:
    friend class CBoxDocFrame;
    friend class CLayoutBoxDocFrame;

    // The frame at a valid index, else null (bit 31 not ignored).
    CDocFrame* ValidFrame(int32_t index) const;
    // Adds or takes the frame to or from the live counts.
    void Count(CDocFrame& frame, int32_t delta);
    // Puts a frame into a given slot (growing the array); false when memory runs out.
    [[nodiscard]] bool PutIntoSlot(int32_t index, std::unique_ptr<CDocFrame>& frame);
    // Takes the frame out and records undo 43 with its deletion record; `detach` picks Detach
    // or Discard. The journal's answer.
    int32_t DeleteWithRecord(CDocFrame& frame, bool detach);
    [[nodiscard]] int32_t ReplayDeletion(CUndoJournal& journal);
    [[nodiscard]] int32_t ReplayCreation(CUndoJournal& journal);
    [[nodiscard]] int32_t ReplayFrameOrder(CUndoJournal& journal, uint32_t code);
    // Flags the figure of a figure frame for transfer in the figure manager.
    void MarkFigureForTransfer(const CDocFrame& frame);

    CVireonControl* control_;
    int32_t currentFormat_ = 1;
    int32_t hasEmbedded_ = 0;
    int32_t hasLayoutBoxes_ = 0;
    int32_t hasFigures_ = 0;
    int32_t insertionBase_ = 0;
    CFrameStreamSet* transferStreams_ = nullptr;
    int32_t markedCount_ = 0;
    int32_t figureShift_ = 0;
    int32_t liveFrames_ = 0;
    int32_t kindCounts_[5] = {};
    int32_t boxFrames_ = 0;
    int32_t layoutBoxes_ = 0;
    std::unique_ptr<CFigureManager> figureManager_;
    int32_t markFilter_ = 1;
    int32_t noSlotReuse_ = 0;
    int32_t relinkOnInsert_ = 0;
    int32_t headLookupOff_ = 0;
    int32_t loading_ = 0;
    bool deferObjectLoads_ = false;
    int32_t itemsBeforeLoad_ = 0;
    std::vector<std::unique_ptr<CDocFrame>> frames_;
    CVireClientDoc* clientDocument_ = nullptr;
    IV5TextDocument* v5TextDocument_ = nullptr;
    IFrameLayout* layout_ = nullptr;
    bool registered_ = false;
};

}  // namespace vlk
