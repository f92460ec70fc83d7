#pragma once
// The frame controller of a document: the services the frame objects and the editing engine
// use on frames in the page layout (redraw, lay out again, take off the layout), and the
// figure commands that keep the figure manager, the frame table and the page layout in step.
// One per document; it borrows the control, the frame table and the layout manager.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"
#include "platform/gfx/geometry.h"

#include "control/frameobjects/figure_editor.h"
#include "control/frameobjects/figure_view_site.h"
#include "control/frameobjects/frame_caret_site.h"
#include "control/frameobjects/frame_font_objects.h"
#include "control/frameobjects/frame_item_edit_site.h"
#include "control/frameobjects/frame_selection.h"
#include "control/frameobjects/frame_setup.h"
#include "control/frameobjects/frame_tracker.h"
#include "control/frames/figure_snapshot.h"
#include "control/frames/frame_item_host.h"
#include "control/frames/frame_outer_rect.h"
#include "control/frames/icon_label.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

struct FrameAlignment;
enum class FrameAlignmentResult;
class CALayoutManager;
class CClipDataObject;
class CALayoutObject;
class CDocFrameTable;
class CDocFrame;
class CFigureManager;
class CFrameCollection;
class CFrameSetupObject;
class CHyperlinkRecord;
class CIndexMap;
class CVireonControl;
class CVadFrameInfo;
struct CFrameDescriptor;
struct CFrameTextFormat;

// One figure that a command adds or removes.
struct CFigureStep {
    int32_t figure = -1;     // its index in the figure manager
    int32_t frame = -1;      // its frame's index in the frame table
    int32_t done = 0;        // 1 once the frame was placed or removed
    int32_t checkTarget = 0;  // 1 when the figure must lie on its target to be placed
    int32_t noScroll = 0;     // 1 when the view must not move to the figure
    int32_t removes = 0;      // 1 when the step removes its figure (else it adds one)
    // A removed figure's entry and data, so that a rollback can put it back.
    CFigureSnapshot kept;
    std::vector<uint8_t> keptData;
};

// Where the caret stands, for the drawing-object queries: its page and its box's key.
struct CFigureCaret {
    int32_t page = -1;
    CALayoutKey key;
};

// How a frame operation's tracking ended, for its macro record (RecordTracking).
struct CFrameTrackingEnd {
    int32_t mode = 0;              // the tracking mode (a make kind or CFrameController::kTrack...)
    bool copy = false;             // the frames were copied, not moved
    bool keepProportions = false;  // a resize kept the frames' proportions
    int32_t page = -1;             // the page the tracking ran on
    CALayoutRect rect{};           // the tracked rectangle: for copies the first copy's
    CALayoutPoint point{};         // a make's: the caret's point, where the frame is anchored
    int32_t anchor = 0;            // the tracker's anchor value: a resize's handle (corner 1-8)
    int32_t frame = -1;            // the resized frame
    int32_t result = 0;            // a make's tracking result: 2 when its mode goes on
};

class CFrameController final : public IFrameItemHost {
public:
    // GetSelectionKind's answer when not exactly one frame is selected (the 16-bit kind -1).
    static constexpr int32_t kNoKind = 0xFFFF;
    // GetFrameSize's extent of a frame that is not laid out.
    static constexpr int32_t kUnplacedExtent = 200;
    // The user-level code of a layout box whose text cannot be entered: it does not show whole.
    static constexpr uint32_t kFrameNotShownWhole = 0x010114B4;
    // The button set of an error the host only acknowledges.
    static constexpr int32_t kOkButton = 1;

    // Reports the empty selection through the status flags (41 and 25); the frame table's
    // client document reports its items' changes to the controller (frame_item_host.cpp).
    CFrameController(CVireonControl& control, CDocFrameTable& frames, CALayoutManager& layout);
    // Detaches the frame collections and the setup object it made (their items then find
    // nothing), and the client document from the controller.
    ~CFrameController();
    CFrameController(const CFrameController&) = delete;
    CFrameController& operator=(const CFrameController&) = delete;

    CVireonControl& GetControl() const { return control_; }
    CDocFrameTable& GetFrameTable() const { return frames_; }
    CALayoutManager& GetLayoutManager() const { return layout_; }
    CFigureEditor& GetFigureEditor() { return editor_; }
    // A key message for the figure mode's first drawing control (holder 1): true when its
    // in-place active object translated it; false without that holder or object.
    bool TranslateDrawingKey(const plat::OleMessage& message);
    // The caret, views and selection the figure commands move (borrowed; null: the frame
    // selection alone).
    void SetViewSite(IFigureViewSite* site) { viewSite_ = site; }
    IFigureViewSite& View() const;
    CFrameSelection& GetFrameSelection() { return selection_; }
    const CFrameSelection& GetFrameSelection() const { return selection_; }
    // The settings of the next frame made.
    CFrameSetup& GetFrameSetup() { return setup_; }
    const CFrameSetup& GetFrameSetup() const { return setup_; }
    // IFrameSetup over the setup: made on the first request and kept; a new reference, null
    // when it cannot be made (frame_controller_items.cpp).
    plat::ComPtr<kelto::CDispatchPart> GetFrameSetupDispatch();

    // ---- making frames at the caret (frame_creation.cpp) ----
    // The user-level code of a caret check without a caret.
    static constexpr uint32_t kNoCaret = 0x0101000A;
    // The caret's side of anchoring and selecting (null: there is no caret).
    void SetCaretSite(std::unique_ptr<IFrameCaretSite> site) { caretSite_ = std::move(site); }
    // The editing side of the items' Delete, Cut, Copy and GetLeafContent (borrowed; null:
    // none installed).
    void SetItemEditSite(IFrameItemEditSite* site) { itemEditSite_ = site; }
    IFrameItemEditSite* GetItemEditSite() const { return itemEditSite_; }
    // The maker of the frame styles' font objects (borrowed; null: none installed).
    void SetFontObjects(IFrameFontObjects* maker) { fontObjects_ = maker; }
    IFrameFontObjects* GetFontObjects() const { return fontObjects_; }
    // 0 when a frame of the anchor type may be anchored at the caret, else the refusal code
    // (kNoCaret without a caret site).
    uint32_t CheckAnchorAtCaret(int32_t type) const;
    // 1 when a frame of the setup's anchor type may be anchored at the caret; else the control's
    // LastError takes the refusal code and the answer is 0.
    [[nodiscard]] int CanMakeFrameAtCaret();
    // A frame at the caret from a record whose kind, name, offsets and size the caller filled:
    // the rest from the setup, the frame made in the table (its text store, text direction and
    // merge field index by kind) and anchored at the caret by the setup's anchor type, then
    // placed. 1 with the record's FrameIndex; 0 when the name is refused, the frame cannot be
    // made or anchored (the frame is deleted again). The setup's make settings are reset.
    // With an item the record's kind is 1 and the new embedded-object frame shows the item. A
    // file drop's frame is paragraph-anchored (character-anchored in a header or footer) and
    // aligned left, whatever the setup says.
    [[nodiscard]] int CreateFrameFromSpec(CFrameDescriptor& spec, CVadFrameInfo* item = nullptr, bool fileDrop = false);
    // The frame object of the record's kind (2 or 3, or 1 with an item) made in the table with
    // the setup's text direction, decoration (and merge field index), not anchored: 1 with the
    // record's FrameIndex, else 0. The caller anchors it (an anchor item in the text).
    [[nodiscard]] int CreateFrameObject(CFrameDescriptor& spec, CVadFrameInfo* item = nullptr);

    // ---- embedded objects (frame_ole_items.cpp) ----
    // A new embedded item of the class the ProgID names, in the frame table's client document,
    // its object created in a storage of its own: the item remembers the ProgID and its natural
    // extent (the object's, else 300 x 300), which is also its presentation size. With
    // displayAsIcon the object shows the icon record's picture (creation_icon.h), and shows its
    // content when none can be built; the item's icon record is the one given. Null with
    // LastError: 0x01011454 no class for the ProgID, 0x0101000A out of memory, 0x01011464 the
    // object was not created.
    CVadFrameInfo* CreateItemFromProgID(const std::u16string& progId, bool displayAsIcon,
                                        const CIconLabel& icon = CIconLabel());
    // A new item made from the file: a link to it, else the file embedded (its class found from
    // its first bytes or extension). The item remembers the ProgID of its object's class and its
    // natural extent and icon as CreateItemFromProgID does; a server the creation left running is
    // closed.
    // Null with LastError: 0x0101000A out of memory, 0x01011464 any other failure (no such file,
    // a file of no known class).
    CVadFrameInfo* CreateItemFromFile(const std::u16string& path, bool link, bool displayAsIcon,
                                      const CIconLabel& icon = CIconLabel());
    // The frame of a new item at the caret (CreateFrameFromSpec with the item), sized by its
    // natural extent and remembered as the last created frame: 1 with the record's FrameIndex; 0
    // when it cannot be made. fileDrop as for CreateFrameFromSpec.
    [[nodiscard]] int CreateFrameForItem(CFrameDescriptor& spec, CVadFrameInfo& item, bool fileDrop = false);
    // Takes back an item and its frame made in the undo step that the caller stored (undone, or
    // the frame deleted when the journal cannot take it back); the item leaves the document with
    // its storage.
    void DeleteFrameOfItem(CVadFrameInfo& item, int32_t frame);
    // ---- embedded items from transferred data (frame_item_creation.cpp) ----
    // The rendering format of an item made from the data (attached to the clipboard's when it
    // has no source): for an object offered as an icon the icon's metafile picture, fetched
    // into icon; else the first offered of "VLSnapShot32", "VLSnapShot", metafile picture, DIB
    // (a device bitmap for a class of the first OLE) and device bitmap. False when none.
    [[nodiscard]] static bool ChooseCreateFormat(CClipDataObject& data, plat::FormatEtc& format, plat::StgMedium& icon);
    // An item from a data object being pasted or dropped (not kept): a link to its source with
    // link, else an embedded object, else a static picture, in the chosen rendering format. The
    // item takes its class's ProgID and its natural extent; null when nothing can be made.
    CVadFrameInfo* CreateItemFromDataObject(plat::IDataObject* data, bool link);
    // An item from the clipboard's data, an embedded object (a static picture when the object
    // cannot be made) or else a static picture; an object of the word processor's own document
    // classes is deleted again. The chosen format goes to `chosen` when given; null when nothing
    // is made.
    CVadFrameInfo* CreateItemFromClipboard(plat::FormatEtc* chosen);
    // An item from the clipboard by the paste kind: 0 a link (with link, where the data links)
    // or an embedded object in the chosen format; a clipboard format (2, 3, 8, 14) a link
    // rendered in it or a static picture of it (a metafile picture also in the icon aspect);
    // null for another kind or when nothing is made. With displayAsIcon an embedded object or
    // link shows the icon record's picture as CreateItemFromProgID does.
    CVadFrameInfo* CreateItemFromClipboardAs(int16_t mode, bool link, bool displayAsIcon = false,
                                             const CIconLabel& icon = CIconLabel());
    // The item an embedded object's make holds for the frame the user draws (made by
    // EnterOLEObjectMake); a new one replaces the old, which is deleted, as is one that no
    // frame took when the make ends. Null while none is held.
    void SetMakeItem(CVadFrameInfo* item);
    CVadFrameInfo* GetMakeItem() const { return makeItem_; }
    // A new item (not yet in a frame) in a frame at the caret, sized by its natural extent, the
    // frame and its anchor one undo step: 1; 0 when the frame cannot be made, and the item is
    // deleted. fileDrop as for CreateFrameFromSpec.
    [[nodiscard]] int InsertItemAsFrame(CVadFrameInfo& item, bool fileDrop = false);
    // A file dropped on the text: embedded from the file in a frame at the caret, as one undo
    // step. 0, with nothing made and LastError as it was, for a document of the word processor's
    // own kind, a place where no frame may be anchored or a file no class takes.
    [[nodiscard]] int InsertDroppedFile(const std::u16string& path);
    // Runs the verb on the item of the embedded-object frame (loaded when needed): 1 when it ran
    // (recorded for a macro); 0 without an item. A tool control whose installer setting
    // "10017" is not 1 runs nothing and answers 1; its verb 0 is the show verb. A failed verb is
    // shown to the host (xvlInquireInstruction with the item's code): answers 13 and 19 fire
    // xvlDemandJob 1 and 2 and give 0, any other answer is the result.
    int32_t DoFrameItemVerb(int32_t frame, int32_t verb);

    // The item of the embedded-object frame in the slot; null for another frame or none.
    CVadFrameInfo* GetFrameOleItem(int32_t frame) const;

    // ---- objects of the older document format (frame_old_format_items.cpp) ----
    // A new item of the frame table's client document loaded from the older format's object
    // storage in storage that the 476-byte object record and the 16-byte placement record
    // describe (CVadFrameInfo::LoadFromOldFormat). 1 with the item in out; 1 with null for an
    // object the document leaves out; engine_result::kOldObjectFailed otherwise (no item is left
    // behind).
    [[nodiscard]] int32_t CreateItemFromOldFormat(plat::IStorage* storage, std::span<const uint8_t> objectRecord,
                                                  std::span<const uint8_t> placementRecord, CVadFrameInfo*& out);

    // ---- the geometry of embedded-object frames (ole_frame_geometry.cpp) ----
    // Whether the frame may take the rectangle: 0 when it is not laid out or stands there
    // already; a page-anchored frame always may; another only within the rectangle it is placed
    // in (GetFramePageRect), a frame aligned in an area moved inside it.
    [[nodiscard]] int CanResizeFrameTo(int32_t frame, CALayoutRect& rect) const;
    // Fits the embedded object's frame into the rectangle keeping its proportions, centred along
    // the direction it does not fill, as one undo step; the item's presentation scales by the
    // smaller ratio. 1 with the rectangle the frame took; 0 with the frame's own rectangle (no
    // item, not laid out, the same rectangle, a rectangle it may not take).
    [[nodiscard]] int ZoomFrameToRect(int32_t frame, CALayoutRect& rect);
    // Sizes the embedded object's frame to percentages of its object's natural extent at the
    // frame's present scale to its presentation (fitted into the rectangle it is placed in), as
    // one undo step; the presentation scales with the width. A turned item's percentages and
    // extents run across its frame. 1; 0 with nothing changed without an undo journal, item,
    // presentation extent or layout.
    [[nodiscard]] int ZoomFrame(int32_t frame, int32_t percentX, int32_t percentY);
    // ---- an embedded object's frame following its item (ole_frame_item_sizing.cpp) ----
    // Set while an item recomposes itself to its frame: SetFrameSizeFromItem then does nothing.
    void SetItemBusy(bool busy) override { itemBusy_ = busy; }
    bool IsItemBusy() const override { return itemBusy_; }
    // The item reported a new presentation size: the frame takes it (width and height exchanged
    // for a rotated item), fitted into the rectangle it is placed in (a frame in a line also cut
    // at its anchor line; a frame on its page measured from the right keeps its right edge), is
    // laid out again and refreshed, and the undo journal is cleared. Unless the item is a control
    // that recomposes on resize, the fitted size goes back in `size`. 1 when the frame took a
    // size; 0 with nothing changed while busy, without the frame, its item or its placement.
    int SetFrameSizeFromItem(int32_t frame, plat::gfx::Size& size);
    // The item's object changed: for an embedded object's frame the document is marked modified,
    // and a frame not in a line whose object offers the private control interface is laid out
    // again and refreshed.
    void OnItemChanged(int32_t frame);
    // A frame in a line anchored in a header or footer is held to its anchor line: the
    // rectangle's extent across the lines is cut to the line's height (its left edge moved in
    // vertical writing, its bottom otherwise). Nothing for other frames.
    void FitToAnchorLine(int32_t frame, CALayoutRect& rect) const;
    // Resizes the embedded object's frame to the rectangle by its anchor type (in a line: its
    // size; in the text: sized and placed there; on its page: placed there). 1 with the
    // rectangle the frame took; 0, with the frame's own rectangle in `rect`, when the frame is
    // not laid out, stands there already, may not take it or the layout refuses it (the stored
    // step is then replayed). The undo journal is cleared afterwards: the object asked for the
    // size, the user did not.
    int ResizeItemFrame(int32_t frame, CALayoutRect& rect);
    // The frame of an object that closed blank: the undo journal is cleared; unless skip, the
    // frame is taken off the layout and deleted from the frame table, and the selection and the
    // caret are refreshed. 1 when it was deleted.
    int DeleteItemFrame(int32_t frame, bool skip);
    // Records the presentation's width, height and offset before a change (frame -1: nothing)
    // as the embedded frame's item-extents undo record. 1, or 0 when the journal refuses it or
    // the frame is not an embedded object's.
    int SavePresentationUndo(int32_t frame, plat::gfx::Size presentation, plat::gfx::Point offset);
    // Whether the layout box or merge field shows its text in vertical writing (the text
    // format's flow byte is 1); false for other frames.
    bool IsBoxFlagSet(int32_t frame) const;
    // ---- embedded objects active whenever they are visible (frame_item_activation.cpp) ----
    // Whether ActivateIfVisible may activate items (on unless switched off).
    void SetActivateWhenVisible(bool on) { activateWhenVisible_ = on; }
    bool GetActivateWhenVisible() const { return activateWhenVisible_; }
    // Every item of the frame table's client document, in the document's order: one that asks
    // to be active whenever it is visible is activated in place while its frame's paper shows in
    // the pane, and closed without saving once it does not; each item active in place then
    // takes its frame's rectangles again. Runs after frames were laid out again; a call from
    // within the sweep (an activation laying frames out) does nothing.
    void ActivateVisibleItems();
    // ActivateItem for an item that asks to be active when visible and shows, while the switch
    // is on. 1 when it was activated.
    int ActivateIfVisible(CVadFrameInfo& item);
    // The item recomposed to its frame's size and activated in place (verb -5) where its frame
    // shows: 1 when the object took the verb.
    int ActivateItem(CVadFrameInfo& item);
    // Not while the document holds its items inactive; else an item that is not blank, has a
    // storage, is not the tool control, whose object's status for its content has
    // OLEMISC_ACTIVATEWHENVISIBLE and which may be activated with its user interface.
    bool IsActivateWhenVisibleItem(CVadFrameInfo& item) const;
    // Whether the paper of the item's frame lies in the papers the pane shows: false without a
    // pane that shows papers, without a caret, for a frame not laid out and while the document
    // state holds items inactive.
    bool IsItemOnVisiblePage(const CVadFrameInfo& item) const;

    // ---- the embedded items' host (frame_item_host.cpp) ----
    void SizeFrameFromItem(int32_t frame, plat::gfx::Size& extent) override;
    void RepaintFrame(int32_t frame) override { RedrawFrame(frame); }
    void OnFrameItemChanged(int32_t frame) override { OnItemChanged(frame); }
    void DeleteClosedItemFrame(int32_t frame) override { static_cast<void>(DeleteItemFrame(frame, false)); }
    [[nodiscard]] bool GetFrameRect(int32_t frame, plat::gfx::Rect& rect) const override;
    bool IsDraftView() const override;
    [[nodiscard]] bool GetPaneBackColor(uint32_t& colour) const override { return View().GetPaneBackColor(colour); }
    // The client position maps to the page through the frame's own rectangle as the active
    // sheet shows it, an edge that did not move taking the frame's edge exactly; the frame is
    // then resized to it (ResizeItemFrame).
    [[nodiscard]] bool MoveItemFrameTo(int32_t frame, plat::gfx::Rect& position) override;
    // xvlFrameUIActiveChanged with the frame's object; a deactivation releases the mouse first.
    void OnItemUIActiveChanged(int32_t frame, bool active) override;
    void MarkItemFrame(int32_t frame) override;
    void ReactivateIfVisible(CVadFrameInfo& item) override { static_cast<void>(ActivateIfVisible(item)); }
    // xvlDelegate with the frame's object, the event's name, the argument count and the
    // arguments as a collection.
    void OnItemControlEvent(int32_t frame, std::u16string_view name, std::span<const plat::Variant> arguments) override;
    // The last frame made from an embedded item; -1 when none.
    int32_t GetLastOleFrame() const { return lastOleFrame_; }
    // Selects the frame on its page in the frame function mode (extend: besides the frames
    // selected, else alone); nothing when it is selected already. 1 when it is selected
    // afterwards; 0 without a caret site or when it is not laid out.
    int SelectFrameOnPage(int32_t frame, bool extend);
    // Takes a selected frame out of the selection; nothing for another frame.
    void DeselectFrameOnPage(int32_t frame);

    // ---- frame operations and the frames made by dragging (frame_make_operation.cpp) ----
    // The operation kinds: 0 none, 2 make a layout box, 3 a merge field, 5 an embedded object.
    static constexpr int32_t kNoOperation = 0;
    static constexpr int32_t kMakeLayoutBox = 2;
    static constexpr int32_t kMakeMergeField = 3;
    static constexpr int32_t kMakeEmbeddedObject = 5;
    // The smallest extent of a frame made by dragging (layout units).
    static constexpr int32_t kMinimumMakeExtent = 500;
    // Starts an operation: no frame made yet, no position recorded; the make kinds put the
    // control into function mode 3 (frame creation).
    void BeginOperation(int32_t kind);
    int32_t GetOperationKind() const { return operationKind_; }
    // The user-level code remembered during a make step (0 none).
    uint32_t GetPendingError() const { return pendingError_; }
    void SetPendingError(uint32_t code) { pendingError_ = code; }
    void ClearPendingError() { pendingError_ = 0; }
    // A pending error becomes the control's LastError and is cleared: whether there was one.
    bool CancelMakeOperation();
    // The tracker of the current make operation, reset and sized to the minimum extent; null for
    // other operations.
    std::unique_ptr<CFrameTracker> CreateTracker();
    // Applies an ended tracker of the current make operation (an embedded object's with the
    // item held for it), then the held item (unless a frame took it), the setup's make settings
    // and the operation kind go back: 1 when a frame was made.
    int FinishOperation(CFrameTracker& tracker);
    // Ends the operation: after a make the held item is deleted, the setup's make settings go
    // back and the host is unlocked; status flag 26 cleared, kind 0.
    void EndOperation();
    // The frame made by the last creation step; -1 when none.
    int32_t GetLastCreatedFrame() const { return lastCreated_; }
    // Makes the frame of the setup's make kind at the tracker's rectangle, anchored by the
    // setup's anchor type at the tracker's begin point (one undo step): 1 with the frame laid
    // out there and remembered as the last created frame; 0 when it cannot be made or anchored
    // (nothing stays, the refusal is the pending error). With an item the frame is an embedded
    // object's that shows it.
    int MakeFrameFromTracker(const CFrameTracker& tracker, CVadFrameInfo* item = nullptr);
    // An embedded object's make ended at the tracker: the held item takes the drawn size (its
    // server started), its frame is made as MakeFrameFromTracker makes one and shown (the show
    // verb); xvlOLEObjectMakeOnSuccess is fired with the frame's item object: 1. A verb that
    // fails takes the frame and item back with the item's code as LastError: 0.
    int MakeOleFrameFromTracker(const CFrameTracker& tracker);
    // After a frame change: 1 in an off-screen copy, the draft view's flag in the draft view,
    // else the views redrawn over the current selection (1).
    int Refresh(int32_t value);
    // The origin of the caret's line on its page; always 1 (the origin 0, 0 without a caret).
    int GetCaretPoint(CALayoutPoint& out) const;
    // The frame's box on the page: 1 with its key; 0 when the layout holds no box of the frame
    // there.
    int FindFrameOnPage(int32_t frame, int32_t page, CALayoutKey& out) const;
    // Scrolls the active sheet so that the frame's rectangle shows, centred when it was not wholly
    // shown (its top-left corner brought into view where the sheet cannot centre it): 1, 0 when
    // it is not laid out.
    int ScrollToFrame(int32_t frame);

    // ---- macro recording of frame operations (frame_macro_records.cpp) ----
    // While the host records macros, each record is xvlMacroRecord with a function number and
    // an array (empty, or longs, doubles and strings); lengths and positions are recorded as
    // hundredths of layout units (doubles), pages from 1. Nothing fires while recording is off.
    // The tracking modes: the make kinds (2, 3, 5); moving the selected frames (or copying
    // them by drag); resizing; dropping frame data; repeated copies.
    static constexpr int32_t kTrackMove = 6;
    static constexpr int32_t kTrackResize = 7;
    static constexpr int32_t kTrackDrop = 13;
    static constexpr int32_t kTrackRepeatCopy = 14;
    // Whether the pointer gave the running tracking its position: without it the position
    // records carry empty arrays. Cleared when an operation begins.
    bool IsPositionRecorded() const { return positionRecorded_; }
    void SetPositionRecorded(bool on) { positionRecorded_ = on; }
    // The function with an empty array, or with one long.
    void FireMacroRecordArray(int32_t function);
    void FireMacroRecordArray(int32_t function, int32_t value);
    // The making of a layout box (2) or merge field (3) begins at the page point: the begin
    // marker 0x80000000, then 774 or 585 with the page and the point (with a recorded
    // position). Nothing for another operation.
    void RecordModeStart(int32_t page, const CALayoutPoint& point);
    // The making tracking's position: the end marker 0x80000002, then 770 or 580 with the
    // point (with a recorded position).
    void RecordModePosition(const CALayoutPoint& point);
    // The making's value: 758 with it for a layout box, 570 with the setup's merge field index
    // and it for a merge field.
    void RecordModeValue(int32_t value);
    // The end of a successful tracking, by mode: a merge field's make its position and value (1
    // when the mode goes on); a move 702, a copy (and the first of repeated copies) 696, with
    // the page and the rectangle's top left corner; a resize 705 with its extents and anchor,
    // or 711 with the frame's new width and height (layout units) and anchor when it kept its
    // proportions or copied. Other modes record nothing.
    void RecordTracking(const CFrameTrackingEnd& end);
    // A frame placed at a clicked point: 709, then 1673 with the point and value, then 707 with
    // four elements, the fourth 0.
    void RecordPlacement(int32_t value, const CALayoutPoint& point);
    // The end of a placement: 709, then 707 as above.
    void RecordPlacementEnd();
    // An object inserted from the file `name`: 891 with 2, the name, 3 in a header or footer
    // (else 2), 0, the setup's text margin, 1, 0, "", 1, "".
    void RecordFrameStyle(std::u16string_view name);

    // ---- the selection (frame_controller_selection.cpp) ----
    // Drops from the selection the frames that are no longer laid out.
    void RefreshSelection();
    // The frame's kind; for -1 the kind of the single selected frame, kNoKind when none or
    // several are selected (and for an id the frame table does not hold).
    int32_t GetSelectionKind(int32_t frame) const;
    // Whether a resize by the handle (operation number: edge middles 4-7, corners 8-11) keeps
    // the frame's proportions: for an embedded object's frame first in the selection, by a
    // corner always and by an edge in the frame unit's operation sub-mode; never for other frames.
    bool KeepsProportionsForHandle(int32_t handle, bool operationSubMode) const;
    // The size of the first selected frame for a tracker: a layout box or merge field its box
    // with the text margin on each side, another frame its laid-out rectangle; kUnplacedExtent
    // both ways when it is not laid out or nothing is selected.
    void GetFrameSize(int32_t& width, int32_t& height) const;
    // The union of the selected frames' rectangles: 1, or 0 when one is not laid out or none
    // is selected.
    [[nodiscard]] int GetSelectionBounds(CALayoutRect& bounds) const;
    // The zoom conversions of an embedded object's frame, with its size (w, h), its item's
    // natural extent (nx, ny) and saved extent (sx, sy): width = zoomX * w * nx / (sx * 100),
    // and zoomX = sx * width * 100 / (w * nx), the same for the heights; a conversion whose
    // divisor is zero gives 0. 0 when the frame or its item is missing.
    [[nodiscard]] int ZoomToSize(int32_t frame, int32_t zoomX, int32_t zoomY, int32_t& width, int32_t& height) const;
    [[nodiscard]] int SizeToZoom(int32_t frame, int32_t width, int32_t height, int32_t& zoomX, int32_t& zoomY) const;

    // ---- automation items (frame_controller_items.cpp) ----
    // The collection of layout boxes (ILayoutBoxes), embedded objects (IOleObjects) or merge
    // fields (IMergeFields): made on the first request and kept; null when it cannot be made.
    CFrameCollection* GetLayoutBoxes();
    CFrameCollection* GetOleObjects();
    CFrameCollection* GetMergeFields();
    // The collection of a frame kind (1-3); null for other kinds.
    CFrameCollection* GetCollectionOfKind(uint16_t kind);
    // A new item object of the frame from the collection of its kind; null for a bad id, a
    // figure, or when the object cannot be made.
    plat::ComPtr<kelto::CDispatchPart> GetFrameItem(int32_t frame);
    // The frame that holds the caret: in a layout box's text that box; in other text the deepest
    // frame box whose rectangle holds the caret's point; -1 in the draft view, without a caret,
    // or when none does.
    int32_t GetFrameAtCaret() const;
    // The item of GetFrameAtCaret when its kind is `kind` (-1 any); null otherwise.
    plat::ComPtr<kelto::CDispatchPart> GetCurrentFrameItem(int32_t kind);

    // ---- what the views show of the frames (frame_controller_feedback.cpp) ----
    // The control is an off-screen rendering copy: the display work below is skipped.
    bool IsOffscreenInstance() const;
    // When the first pane shows the draft view, the panes switch to the print image: 1 when they
    // switched, else 0.
    int EnsureImageView();
    // After frames were laid out again: drops from the selection the frames no longer laid out;
    // unless off-screen, a draft pane switches to the print image, else the views are redrawn;
    // then the objects active whenever visible follow (ActivateVisibleItems).
    void UpdateFrameFeedback();
    // The marks of the caret's frames drawn anew and the selection refreshed, with
    // UpdateFrameFeedback when feedback is asked: 1; 0 when memory runs out.
    int RecomposeSelection(bool feedback);
    // Sends the repaint rectangle of InvalidateFrame to every tile window: 1; 0 when the frame has
    // no rectangle, and with nothing done off-screen or in the draft view; -1 when it lies on no
    // page.
    int InvalidateFrameInPanes(int32_t frame);

    // ---- services on frames (frame_controller_services.cpp) ----
    // The frame's box lies wholly inside its parent's inner rectangle (or its page's), every
    // parent in turn inside its own; false when the frame has no box.
    bool IsFrameShownWhole(int32_t frame) const;
    // Where the anchor of a frame anchored in the body text stands: row, the 1-based line of its
    // paragraph that holds it; column, 1 + the whole half pitches of the line's character grid
    // from the line's start to the anchor. 1 with both; 0 with both 0 for a page-anchored frame,
    // an anchor outside the body and a frame not laid out (frame_anchor_row_column.cpp).
    int GetFrameRowColumn(int32_t frame, int32_t& row, int32_t& column) const;
    // For a layout box: its text goes on past the last line its box shows (into the next box of
    // its chain, or nowhere). false for other frames and a box not laid out.
    bool HasTextOverflow(int32_t frame) const;
    // Whether the move and drop trackers may link the frame to the target: false for the frame
    // itself and, for a chained frame, for a frame of its chain or a target inside one.
    bool IsLinkTargetAllowed(int32_t frame, int32_t target) const;
    // The page that holds the frame's box; -1 when it is not laid out.
    int32_t GetFramePage(int32_t frame) const;
    // The rectangle the frame is placed in on its page (frame_anchor_type.cpp): the page's for a
    // page-anchored frame, else the inner rectangle of the box on that page that holds its
    // anchor. 1 with it; 0 when the frame is not laid out or that box is not on its page.
    int GetFramePageRect(int32_t frame, CALayoutRect& out) const;
    // The same with the box: its key (kind 0 for a page-anchored frame's page), inner rectangle,
    // limit (the rectangle above) and writing direction. 1, or 0 as GetFramePageRect.
    int GetFrameAnchorBox(int32_t frame, CFrameAnchorBox& out) const;
    // The offsets that put the frame, placed now at `placed`, at `target` (frame_anchor_type.cpp):
    // a page-anchored frame's against the body or the page by its page-frame base, a frame in
    // the text's against its anchor box and the line its offsets count from, each by the
    // frame's alignments (frame_placement.h).
    FramePoint OffsetsToPlace(int32_t frame, const CALayoutRect& placed, const CALayoutRect& target) const;
    // The frame, placed now at `placed`, put at `target` (its size already set): its offsets by
    // OffsetsToPlace and its box placed again. A paragraph-anchored frame taken before the line
    // its offsets count from (above it; right of it in vertical writing) first has its anchor
    // moved to the line under the target's corner in the box of the key (kind 0: its own
    // anchor box), where the layout puts it back; where that line refuses the anchor it keeps
    // the old one. Takes copies: moving an anchor lays the text out again.
    void PlaceFrameAtRect(int32_t frame, CALayoutRect placed, CALayoutRect target, CALayoutKey box = {});
    // The caret site's anchor check at a point of the box's text (0 accepted; kNoCaret without a
    // caret site) and the line under the point (with `paragraphEnd` the last line of its
    // paragraph in the box): 1 with it.
    uint32_t CheckAnchorAtPoint(int32_t type, int32_t page, const CALayoutPoint& point, const CALayoutKey& box) const;
    int GetLineAt(int32_t page, const CALayoutPoint& point, const CALayoutKey& box, bool paragraphEnd,
                  CFrameLineBand& out) const;
    // A copy of the frame anchored in the box of the key on the page, its top left corner at the
    // rectangle's (frame_copy_to.cpp): one undo step through the item edit site, laid out and the
    // views refreshed. The copy's index; -1 with nothing changed (also without an item edit site).
    [[nodiscard]] int32_t CopyFrameTo(int32_t frame, const CALayoutKey& box, int32_t page, const CALayoutRect& rect);
    // Frames pasted from a transfer storage, their anchors at the caret, put where the storage's
    // paste hints arrange them (frame_storage_insertion.cpp): `sources` are the frames' indices
    // in the storage, `pasted` maps them to the frames they became. The hints' rectangles move
    // to the caret's point (their right edge to it in vertical writing), each kept inside the
    // caret's box, and each laid-out frame but a character-anchored one is placed there; without
    // a laid-out caret they all stay at their anchors. 1, also for no frames (nothing changes
    // then); 0 without hints, when the hints do not fit the caret's box kind, or when a frame or
    // its hint is missing (nothing moved then).
    [[nodiscard]] int InsertFramesFromStorage(plat::IStorage* storage, std::span<const int32_t> sources,
                                              const CIndexMap& pasted);
    // Vertical writing of the frame's own box, and of the box on the frame's page that holds its
    // anchor line; false when there is no such box.
    bool IsFrameVertical(int32_t frame) const;
    bool IsFrameAnchorVertical(int32_t frame) const;
    // Vertical writing of the layout object with the key on the page; false when there is none.
    bool IsBoxVertical(int32_t page, const CALayoutKey& key) const;
    // Whether the caret's line has room left before the limit of its box for a frame anchored
    // there (the caret site's answer); false without a caret site.
    bool CaretLineHasRoom() const;
    // The user-level code of a resize that would change the extent along the lines of a layout
    // box whose text overflows.
    static constexpr uint32_t kOverflowingBoxExtent = 0x0101141F;
    // A new rectangle for a layout box whose text overflows must keep the old one's edges along
    // its lines (left and right, top and bottom in vertical writing): 1 when it does or the frame
    // is no such box; else the selection is recomposed, kOverflowingBoxExtent confirmed and kept
    // as the pending error, and 0.
    [[nodiscard]] int CheckZoomRect(int32_t frame, const CALayoutRect& newRect, const CALayoutRect& oldRect);
    // The frame whose hyperlink applies (frame_controller_hyperlinks.cpp): the frame of an
    // embedded object active in place, else the single selected frame, else GetFrameAtCaret. 1
    // with it and its hyperlink record; 0 (frame -1, record null) when that frame has no
    // hyperlink.
    [[nodiscard]] int GetHyperlinkFrame(int32_t& frame, const CHyperlinkRecord*& link) const;

    // ---- merge fields laid out again (frame_merge_relayout.cpp) ----
    // Every merge field laid out on the pages has its boxes taken off the layout and made anew,
    // and the pages they stood on laid out again: the number of fields reset.
    int32_t ResetMergeBoxes();
    // The text of every merge field that has no text store of its own laid out again in its
    // chain's boxes: the number of chains laid out.
    int32_t RelayoutMergeBoxes();
    // The text of the frame's chain laid out again in its boxes and the boxes repainted: 1, or 0
    // when the frame shows no text or has no box.
    int RelayoutFrameText(int32_t frame);

    // ---- geometry (frame_controller_geometry.cpp) ----
    // The rectangle of the page the caret stands on: 1; 0 without a caret on a laid-out page.
    int GetCaretPageRect(CALayoutRect& out) const;
    // The absolute rectangle of the layout object with the key on the page: 1; 0 when the page
    // holds none.
    int GetObjectRect(int32_t page, const CALayoutKey& key, CALayoutRect& out) const;
    // The rectangle of the frame box on the page: 1; 0 when the page holds no box of the frame.
    int GetFrameRectOnPage(int32_t frame, int32_t page, CALayoutRect& out) const;
    // The frame at the caret (GetFrameAtCaret) and its rectangle: 1; 0 with frame -1 when no frame
    // holds the caret.
    int GetFrameRectAtCaret(int32_t& frame, CALayoutRect& out) const;
    // The page rectangle as a client rectangle of the active sheet, with the sheet's client area
    // as the clip: true; false when the sheet does not show the page.
    bool PageRectToClient(int32_t page, const CALayoutRect& rect, plat::gfx::Rect& client, plat::gfx::Rect& clip) const;
    // The frame's rectangle as a client rectangle of the active sheet: 1; 0 when the frame is not
    // laid out or the sheet does not show its page.
    int GetFrameClientRect(int32_t frame, plat::gfx::Rect& client) const;
    // For a layout box: one of its lines carries the chain's pagination mark (its text goes on in
    // the next box of its chain), or HasTextOverflow. false for other frames and a box not laid
    // out.
    bool HasOverflowOrMark(int32_t frame) const;
    // Gives a layout box or merge field the text format (frame_text_format_apply.cpp) as one undo
    // step: the frame records its old format for undo, takes the new one, is laid out again and
    // repainted, and the selection marks are recomposed. With `check`, a layout box refuses
    // (false, with its format kept) when its text already runs past its last line or the format
    // leaves no room for a character in the frame. The caret site then reads the caret's view
    // state anew, whether the format was taken or not. false also with nothing done for an empty
    // slot, another kind of frame or a control without an undo journal.
    [[nodiscard]] bool ApplyTextFormat(int32_t frame, const CFrameTextFormat& format, bool check);
    // ---- postcard frames (postcard_frames.cpp) ----
    // A page-anchored frame from the record (kind, name and rectangle on the page filled), its
    // text vertical or not, anchored at the caret and placed at that rectangle of its page: 1
    // with the record's FrameIndex; 0 when it cannot be made or anchored (nothing stays).
    [[nodiscard]] int CreatePageFrameAtCaret(CFrameDescriptor& spec, bool vertical);
    // The page-anchored frame sized and moved to the rectangle of its page: 1; 0 for no frame.
    [[nodiscard]] int MovePageFrame(int32_t frame, const FrameRect& rect);
    // The text of a layout box replaced whole (its paragraph end kept) and laid out again: 1;
    // 0 when the box has no text store or the text could not be changed.
    [[nodiscard]] int ReplaceFrameText(int32_t frame, std::u16string_view text);
    // The four font ids of a layout box's or merge field's text format, as ApplyTextFormat.
    [[nodiscard]] int SetFrameFontIds(int32_t frame, const std::array<int16_t, 4>& fontIds);
    // Repaints the frame's rectangle grown by 200 on every side on its paper: 1; 0 when it has
    // no rectangle, and with nothing done in an off-screen copy or the draft view; -1 when the
    // frame lies on no page.
    int InvalidateFrame(int32_t frame);
    // InvalidateFrame for the frame and every next frame of its chain.
    void InvalidateChain(int32_t frame);
    // Releases the mouse capture of button 1 with a cancel of its drag.
    void ReleaseMouse();
    // Shows a user-level code through the host (the confirmation, or the inquiry whose answer is
    // returned as the host gave it), then releases the mouse.
    int32_t ConfirmError(uint32_t code, int32_t buttons);
    int32_t InquireError(uint32_t code, int32_t buttons);
    // Moves the caret to the first line of a layout box's text: 1; 0 when the caret cannot go
    // there, after confirming kFrameNotShownWhole when the box does not show whole.
    [[nodiscard]] int EnterFrameText(int32_t frame);
    // A layout box gets the caret in its text (EnterFrameText) and the step is recorded for
    // macro recording (709 and 707 when the box was not selected before, then 783 with 1): 1.
    // 0 for other kinds (starting an embedded object's item is not built) and when the caret
    // cannot enter.
    int ActivateFrame(int32_t frame);
    // ActivateFrame for the one selected frame; 0 when not exactly one is selected.
    int ActivateSelected();
    // With one frame selected, the caret goes to the first line of the next (or previous) box of
    // its chain and the step is recorded (1651, 1652): 1; 0 when not exactly one frame is
    // selected, it has no such link or the caret cannot go there.
    int GoToNextLinkedFrame() { return GoToLinkedFrame(true); }
    int GoToPrevLinkedFrame() { return GoToLinkedFrame(false); }
    // Draws the frame's rectangle on its page again.
    void RedrawFrame(int32_t frame);
    // Gives the frame's box its place anew after its order, layer or settings changed: 1, or 0
    // when the frame has no box on the pages.
    int RelayoutFrame(int32_t frame);
    // Takes the frame's boxes off the page layout and the frame out of the selection: 1, or 0
    // when it had no box.
    int TakeFrameOffLayout(int32_t frame);
    // Applies __SetAlignment's settings to the frame (frame_alignment.cpp) and lays its anchor's
    // text out again: with the anchor type unchanged (Type 0 or the frame's own) the alignments
    // (a character-anchored frame keeps 0; only a page-anchored one keeps a vertical alignment),
    // the offset (negative parts raised to 0) and the base positions; a new anchor type must pass
    // CanChangeAnchorType and is given by ChangeAnchorType (the other placement settings then
    // stay); always the text alignment, its flag and margin. An embedded object active in place
    // then follows its frame (UpdateOleFrameItem). A Type outside 0-3, a length whose hundredths
    // do not fit 32 bits or a setting of -32768 is refused before anything changes; a refused or
    // failed type change may leave changes for the caller's undo step to take back.
    FrameAlignmentResult SetFrameAlignment(int32_t frame, const FrameAlignment& alignment);

    // ---- a frame's anchor type (frame_anchor_type.cpp) ----
    // The fit modes of FitSizeToBlock.
    static constexpr uint32_t kFitWidth = 1;
    static constexpr uint32_t kFitHeight = 2;
    // The rectangle shifted inside the bounds, its left and top edges inside when it is larger.
    static CALayoutRect KeepRectInside(const CALayoutRect& rect, const CALayoutRect& bounds);
    // Shrinks the size into the block keeping its proportions: with kFitWidth a width above the
    // block's, then with kFitHeight a height above the block's (a shrunk positive extent stays at
    // least 1; a block of no extent fits nothing). 1 when the size changed.
    static int FitSizeToBlock(const CALayoutRect& block, int32_t& width, int32_t& height, uint32_t mode);
    // Whether the laid-out frame could take the anchor type (0-2) where it stands: page anchors
    // always; else the line of its anchor box under its corner (top left, top right in vertical
    // writing), the frame held inside the box, must take the anchor. 1 when it may, else 0.
    int CanPlaceWithType(int32_t frame, int32_t type);
    // The anchor type check of the items' IsExecutable, for the 1-based type (1 character, 2
    // paragraph, 3 page; another value answers 0): 0 when the frame has the type or may take it,
    // 1 when not (a character anchor for a chained frame or one behind the text; a paragraph
    // anchor in a header or footer; a page anchor outside the body; no anchor box; or
    // CanPlaceWithType refuses).
    int32_t CanChangeAnchorType(int32_t type, int32_t frame);
    // Moves the frame's anchor into the line of the box (key, page) under the rectangle's corner,
    // for the frame's stored anchor type: 1, or 0 when the box is not on the page, there is no
    // caret site or the move fails.
    int AnchorFrameAt(int32_t frame, const CALayoutKey& box, int32_t page, const CALayoutRect& rect);
    // Lays the text of the frame's anchor out again from its line (with rebuild the frame's boxes
    // made anew), then places the frame's box from its settings (also when the text cannot be
    // laid out): 1, or 0 when the anchor line cannot be reached or the frame has no box. Without a
    // caret site the box alone is placed.
    int RelayoutAnchor(int32_t frame, bool rebuild);
    // For an embedded object's frame whose item is active in place: the item's position and clip
    // rectangles set again from the frame's rectangle where the active sheet shows it
    // (frame_item_rects.cpp). 1 when the object took them; 0, with nothing done, for other frames
    // and items, a frame not laid out or not shown.
    int UpdateOleFrameItem(int32_t frame);
    // For an embedded object's frame with an item, in any state: the item's position and clip
    // rectangles kept from where the active sheet shows the frame, so that an activation in
    // place puts the object there (frame_item_rects.cpp). 1 when placed; 0 for other frames, a
    // frame not laid out or not shown.
    int PlaceOleFrameItem(int32_t frame);
    // Tells the item of an embedded object's frame that the frame's size went from oldSize to
    // newSize (CVadFrameInfo::RescaleExtent over rectangles at the origin, in the given mode),
    // the item's extents recorded for undo first (a turned item's sizes taken across); nothing
    // for other frames or without an item.
    void RescaleOleFrameItem(int32_t frame, const plat::gfx::Size& oldSize, const plat::gfx::Size& newSize,
                             int32_t mode);
    // Cuts the hyperlink of every selected frame that has one (frame_controller_hyperlinks.cpp):
    // the record's three texts are cleared, each frame's record journaled, all in one undo step
    // of the document opened before the first. The number of frames that lost a hyperlink.
    int32_t CancelSelectedHyperlinks();
    // The link under a page point (frame_controller_hyperlinks.cpp): the frame box under it,
    // unless that frame is selected, asked at the point in its own coordinates for the
    // clickable-map area or hyperlink there (CDocFrameTable::HitTestLink, which fills address and
    // subAddress). The frame's id, or -1 when no link lies there.
    int32_t HitTestFrameLink(int32_t page, const CALayoutPoint& point, const char16_t*& address,
                             const char16_t*& subAddress);
    // Places a figure frame whose box is not on the pages yet into the target box on the page,
    // at its figure's position: 1 (also when it was placed already), 0 when it cannot be.
    [[nodiscard]] int PlaceFrameIfUnplaced(int32_t frame, CALayoutObject& target, int32_t page);
    // Gives the frame the rectangle (document units, inclusive) within the target box and moves
    // its box there, laid out again: 1, or 0 when the box cannot be placed.
    [[nodiscard]] int MoveFrameIntoBox(int32_t frame, CALayoutObject& target, int32_t page, const FrameRect& rect);
    // 1 when a figure box of the frame stands on a laid-out page.
    int IsFigurePlaced(int32_t frame) const;
    // Whether the frame may go with its anchor (bit 31 of the index ignored, as an anchor's
    // value may carry it): the table must hold it.
    bool CanDeleteFrame(int32_t frame) const;
    // Deletes the frame with its undo data (frame_deletion.cpp): its area drawn again, its boxes
    // taken off the layout and the frame out of the selection, then deleted from the table,
    // which journals the deletion; the frames left in its text chain are laid out again. 1, or
    // 0 when the table holds no such frame.
    [[nodiscard]] int DeleteFrame(int32_t frame);
    // A merge field that is laid out and in no chain becomes a layout box in its slot
    // (frame_merge_conversion.cpp): its box on the pages made anew as a layout box's, its text
    // laid out and repainted. 1, or 0 when it cannot be converted (nothing changes then).
    [[nodiscard]] int ConvertMergeFieldToBox(int32_t frame);

    // ---- the pending drop key ----
    // The box that the figures of the command in progress go into; all zero outside one. Kept
    // per document, so that documents run commands on separate threads.
    const CALayoutKey& GetPendingDropKey() const { return pendingDropKey_; }
    void SetPendingDropKey(const CALayoutKey& key) { pendingDropKey_ = key; }
    void ClearPendingDropKey() { pendingDropKey_ = {}; }

    // ---- targets ----
    // The box that the figure editor's figures go into for a figure at the point (its
    // top-left corner), on the editor's page: for modes 1 and 2 the box of the pending drop key
    // when it names a body column, else the body column under the point; for other modes the
    // object of the mode's kind and the target number. Null when there is none.
    CALayoutObject* FindFigureTarget(int32_t x, int32_t y) const;
    // 1 when the rectangle, moved by the figure manager's origin, touches the inner rectangle
    // of the target on the editor's page (edges inclusive); 0 when it lies wholly outside or
    // there is no target.
    int FiguresFitTarget(const CALayoutRect& rect) const;

    // ---- order and layer of figure frames ----
    // From the last to the first: the lowest order value; a frame in front of the text goes
    // behind it, its box to the other layer's list; laid out again and redrawn.
    void SendFiguresToBack(std::span<const int32_t> frames);
    // From the first to the last: the highest order value; a frame behind the text comes in
    // front of it, its box to the other layer's list; laid out again and redrawn.
    void BringFiguresToFront(std::span<const int32_t> frames);
    // The lowest order value without a layer change; laid out again and redrawn.
    void SendFiguresToBackKeepLayer(std::span<const int32_t> frames);
    // The frames of the figures (by figure index) to the front, journaled as one order bracket
    // (records 59, 58 and 100 around the order changes); their boxes sorted again and redrawn.
    // 1, or 0 when a figure has no frame or the journal failed (nothing changed then).
    int SetFiguresToFront(std::span<const int32_t> figures);
    // The figure frames of the figure manager's current destination exchange their stacking
    // positions so that they stand in the order of their figures' numbers, laid out again and
    // redrawn.
    void FollowFigureOrder();
    // Every figure's frame, in figure order, to the front, laid out again.
    void BringAllFiguresToFront();

    // ---- figure frames (the figures are the figure manager's, on its current destination) ----
    // Registers figure `number` (-1: the newest figure of the page) with the numbers from it
    // upward shifted by one, makes its frame in the target box (order value `order` when above
    // 0) and places it unless the step asks for the target and the figure misses it; selected
    // in front of the text, shown or activated as asked. 1 placed, 0 registered but not placed,
    // -1 failed (what the step made stays for RollBackFigureSteps).
    [[nodiscard]] int AddFigureFrame(CFigureStep& step, int32_t number, bool select, int32_t order, bool show);
    // Takes the frame of figure `number` off the layout and deletes it with its figure (the
    // numbers above shift down; the deletion is journaled), keeping the figure for a rollback.
    // 1, or 0 when the figure or its frame is missing or the figure stays.
    [[nodiscard]] int RemoveFigureFrame(CFigureStep& step, int32_t number);
    // Undoes the steps from the last to the first: added figures and their frames deleted,
    // removed figures put back with new frames placed at their position. 1, or 0 when one could
    // not be undone.
    [[nodiscard]] int RollBackFigureSteps(std::span<CFigureStep> steps);
    // The commands. Each makes one undo step and answers 1, or 0 after a failure: the steps made
    // are rolled back where noted and the undo journal is cleared.
    // The newest figure of the page, placed only when it lies on its target (else taken out
    // again, its undo step dropped and the views drawn again). Rolls back on failure.
    [[nodiscard]] int InsertNewFigure();
    // Figures of the page numbered by the two runs (the second run's selected, added first).
    // When the rectangle misses the target, the figures go back to the figure editor and
    // leave the page. On failure both roll back; InsertFigures also hands the figures back and
    // draws the views again. The pending drop key is cleared when they succeed.
    [[nodiscard]] int InsertFigures(std::span<const int32_t> first, std::span<const int32_t> second, const CALayoutRect& rect);
    [[nodiscard]] int InsertFiguresRaising(std::span<const int32_t> first, std::span<const int32_t> second,
                                           const CALayoutRect& rect);
    // The drawing parts the parts library handed over (figure_parts.cpp), put on the figure
    // editor's layer with their common top-left corner at the point of the editor's page, as
    // figures with frames. 1 when they stand there; 0 when none were pending, the page is not
    // the editor's or they missed its layer (then they are gone again); the parts are taken
    // either way.
    [[nodiscard]] int InsertPartsAt(int32_t page, const CALayoutPoint& point);
    // Removes the figures of those numbers (each taken as numbers[i] - i after the ones before).
    [[nodiscard]] int DeleteFigures(std::span<const int32_t> numbers);
    // Moves the frames of the figures to their figures' new rectangles in their targets (the box
    // of the pending drop key when it is set), the view to the last one; every figure is tried
    // and a failed one answers 0. The pending drop key is cleared.
    [[nodiscard]] int MoveFigures(std::span<const int32_t> numbers);
    // The same into the boxes that hold the frames now, leaving caret and view alone.
    [[nodiscard]] int MoveFiguresQuietly(std::span<const int32_t> numbers);
    // Replaces each old figure (numbers[c] - c) by the new figure of the same position, the
    // first selected. Rolls back on failure; the pending drop key is cleared.
    [[nodiscard]] int ReplaceFigures(std::span<const int32_t> oldNumbers, std::span<const int32_t> newNumbers);
    // The group figure gives way to `count` figures numbered from `first`, in its order. Rolls
    // back on failure; the pending drop key is cleared.
    [[nodiscard]] int UngroupFigure(int32_t group, int32_t first, int32_t count);
    // The figures give way to the group figure `number`, in the first one's box and order.
    // Rolls back on failure; the pending drop key is cleared.
    [[nodiscard]] int GroupFigures(std::span<const int32_t> numbers, int32_t number, bool select);

    // ---- checks before a command changes figures in place ----
    // Each figure has a placed frame box with an anchor box on the figure editor's page (or on
    // one page for all): 1 with the figures snapshotted in the figure manager's recorder; else 0.
    [[nodiscard]] int CheckFiguresOnEditorPage(std::span<const int32_t> numbers);
    [[nodiscard]] int CheckFiguresOnOnePage(std::span<const int32_t> numbers);
    // The figure's frame box is placed: 1 with the figure snapshotted; else 0.
    [[nodiscard]] int CheckFigurePlaced(int32_t number);

    // Moves the caret and the view to the point when it lies on the target of a figure there.
    void ScrollToFigurePoint(int32_t x, int32_t y);

    // ---- queries ----
    // Type 1: the document holds a figure; 2: a figure box stands on the caret's page; 3: the
    // caret's box holds a figure box. 0 for other types, without a caret or a figure manager.
    int ExistDrawingObject(int32_t type, const CFigureCaret* caret) const;

private:
    // 707 with four elements, the fourth 0 (RecordPlacement, RecordPlacementEnd).
    void RecordPlacementMode();
    // Runs place (item, frame rectangle, window mapping) for the item of a laid-out embedded
    // object's frame (frame_item_rects.cpp); 0 without one.
    template <class Place>
    int WithOleFrameItem(int32_t frame, Place place) const;
    struct ZoomExtents {
        int32_t width = 0;
        int32_t height = 0;
        int32_t naturalX = 0;
        int32_t naturalY = 0;
        int32_t savedX = 0;
        int32_t savedY = 0;
    };
    [[nodiscard]] bool GetZoomExtents(int32_t frame, ZoomExtents& out) const;

    int GoToLinkedFrame(bool next);
    // A new item of the client document whose object create makes; its storage committed and
    // its natural extent taken (300 x 300 when the object gives none). Null with LastError as
    // CreateItemFromProgID sets it (without reportErrors LastError is left alone); the item is
    // gone again on failure.
    CVadFrameInfo* CreateItem(const std::function<plat::HRESULT(CVadFrameInfo&)>& create, bool reportErrors = true);
    // The frame's size changed by what its laid-out rectangle changes from `from` to `to` (at
    // least 1 each way).
    void GrowFrameSize(int32_t frame, const CALayoutRect& from, const CALayoutRect& to);
    // Sizes the frame so that its laid-out rectangle goes from `from` to `to` and places it there:
    // whether it is laid out afterwards.
    bool SizeOleFrame(int32_t frame, const CALayoutRect& from, const CALayoutRect& to);
    // SizeOleFrame for a frame in the text or on its page; a frame in a line only changes its
    // size by the same amounts and is laid out again.
    bool ResizeFrameByType(int32_t frame, const CALayoutRect& from, const CALayoutRect& to);
    // After the frame of an item changed: the selection's marks redrawn, the selection brought up
    // to date and the caret's view state read anew.
    void RefreshAfterItemChange();
    // The item's natural and presentation extent: the object's, else 300 x 300.
    static void TakeNaturalExtent(CVadFrameInfo& item);
    // Deletes the item held for a make, if any.
    void DropMakeItem();
    // An item made from data (null: none): its class's ProgID (not for a static picture),
    // refused (deleted, null) as an own document with refuseOwn; an object made in the icon
    // aspect is shown as an icon, with the icon and label of its class from the registry.
    CVadFrameInfo* FinishDataItem(CVadFrameInfo* item, bool staticOnly, bool refuseOwn);
    // The frame's repaint rectangle (its rectangle grown for its handles) and its paper: 1; 0
    // when it has no rectangle; -1 when it lies on no page.
    int GetRepaintRect(int32_t frame, int32_t& paper, CALayoutRect& rect) const;
    // Repaints go nowhere: an off-screen copy or the draft view.
    bool RepaintsSkipped() const;
    // The order value and layer change shared by the order commands; then laid out and redrawn.
    void MoveFigureInOrder(int32_t frame, bool front, bool switchLayer);

    // The controller becomes the host of the frame table's client document's items, and stops.
    void AttachItemHost();
    void DetachItemHost();
    // The frame's new anchor type (0-2) given, the frame kept at its rectangle: to a page anchor
    // the anchor stays and the offsets follow; to a paragraph or character anchor the anchor
    // moves into the box under the frame's corner (a page-anchored frame's) or its anchor box,
    // the rectangle held inside it (an embedded object's fitted into it first). 1, or 0 when a
    // step fails (the type may be stored already).
    [[nodiscard]] int ChangeAnchorType(int32_t frame, int16_t type);
    // The embedded object's frame whose item is active in place; -1 when none is.
    int32_t FindInPlaceActiveFrame() const;
    // The page's rectangle on its paper: 1, or 0 when the page is not laid out.
    int PageRectOf(int32_t page, CALayoutRect& out) const;
    // The box on the page that holds the frame's anchor line; null when there is none.
    const CALayoutObject* FindAnchorBoxOnPage(int32_t frame, int32_t page) const;
    // The layout box under the point other than the frame and boxes inside it, else the body
    // column there.
    const CALayoutObject* FindTextBoxUnder(int32_t frame, int32_t page, const CALayoutPoint& at) const;
    // The offsets changed by what the frame's box misses the rectangle by, as its alignments
    // count them, and the anchor laid out again: 1, or 0 when it is not laid out.
    int KeepFrameAt(int32_t frame, const CALayoutRect& target);
    // The place of the line a text frame placed at `placed` counts its offsets from: its top,
    // or its right edge in vertical writing.
    int32_t AnchorLineOf(int32_t frame, const CALayoutRect& placed, bool vertical) const;
    // A page-anchored frame just laid out moved so that it stands at the rectangle of its page.
    int PlacePageFrame(int32_t frame, const FrameRect& rect);
    // The setup's border and wrap outline copied over a box frame's, the old ones recorded for
    // undo; nothing for a frame without a decoration.
    void CopySetupDecoration(CDocFrame& frame);
    CFigureManager* Figures() const;
    // Makes the figure's frame (anchored in the target, at the rectangle); its index or -1.
    int32_t CreateFigureFrame(int32_t figure, const FrameRect& rect, const CALayoutObject& target);
    // Gives the frame the offsets and size that put it at the rectangle within the target.
    void SetFigureFrameRect(int32_t frame, const FrameRect& rect, const CALayoutObject& target);
    // Caret and view to the point on the target, the first offset clamped to 0 when asked.
    void ShowFigurePoint(const CALayoutObject& target, int32_t page, int32_t x, int32_t y, bool clamp);
    // Puts a removed figure back with a new frame placed at its position; 1 or 0.
    [[nodiscard]] int RestoreRemovedFigure(const CFigureStep& step);
    // Each figure's placed box and anchor page; the pages must all be `page` (or, for -1, one).
    [[nodiscard]] int CheckFiguresOnPage(std::span<const int32_t> numbers, int32_t page);
    // The ways out of the commands.
    [[nodiscard]] int OpenFigureStep();
    // Records the added figures as insertions (a failed record clears the journal): 1 or 0.
    [[nodiscard]] int CloseFigureStep(std::span<const CFigureStep> steps);
    // Rolls the steps back when asked, clears the undo journal and answers 0.
    int FailFigureCommand(std::span<CFigureStep> steps, bool rollBack);
    [[nodiscard]] int InsertFigureRuns(std::span<const int32_t> first, std::span<const int32_t> second,
                                       const CALayoutRect& rect, bool handBack);
    [[nodiscard]] int MoveFigureFrames(std::span<const int32_t> numbers, bool quietly);
    // The pending drop key names the box that holds the frame's box (for page targets) or the
    // figure editor's target object.
    void SetPendingDropKeyFor(int32_t frame);

    CVireonControl& control_;
    CDocFrameTable& frames_;
    CALayoutManager& layout_;
    CFigureEditor editor_;
    IFigureViewSite* viewSite_ = nullptr;
    mutable CFrameSelection selection_;
    CFrameSetup setup_;
    CALayoutKey pendingDropKey_{};
    std::unique_ptr<IFrameCaretSite> caretSite_;
    IFrameItemEditSite* itemEditSite_ = nullptr;
    IFrameFontObjects* fontObjects_ = nullptr;
    int32_t operationKind_ = kNoOperation;
    uint32_t pendingError_ = 0;
    bool positionRecorded_ = false;
    int32_t lastCreated_ = -1;
    int32_t lastOleFrame_ = -1;
    CVadFrameInfo* makeItem_ = nullptr;
    bool itemBusy_ = false;
    bool activateWhenVisible_ = true;
    bool sweeping_ = false;  // ActivateVisibleItems runs: an activation's own relayout sweeps no more
    // The collections by frame kind (index 0 unused): the dispatch part the controller holds and
    // the collection behind it.
    struct HeldCollection {
        plat::ComPtr<kelto::CDispatchPart> part;
        CFrameCollection* collection = nullptr;
    };
    std::array<HeldCollection, 4> collections_{};
    // The IFrameSetup object the controller holds, and the object behind it.
    plat::ComPtr<kelto::CDispatchPart> setupPart_;
    CFrameSetupObject* setupObject_ = nullptr;
};

}  // namespace vlk
