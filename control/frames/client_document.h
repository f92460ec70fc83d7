#pragma once
// The document control's OLE container document: it holds one client item for every embedded
// object that a frame of the document shows, on the control base's container document.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "control/core/olebase/palette_stream.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "control/frames/embedded_object.h"
#include "control/frames/frame_item_host.h"
#include "control/frames/icon_label.h"
#include "platform/com/control_private.h"
#include "platform/com/unknown.h"
#include "platform/gfx/geometry.h"
#include "platform/storage/storage.h"

namespace vlk {

class CVireClientDoc;

// Where the window that shows an embedded object shows a rectangle of its frame's page; answered
// above the frames (the frame controller over the views).
class IItemWindowMapping {
public:
    // The page rectangle (layout units) as a client rectangle of the window, with the window's
    // visible client area as the clip; false when the window does not show it.
    virtual bool MapToClient(const plat::gfx::Rect& rect, plat::gfx::Rect& position, plat::gfx::Rect& clip) const = 0;

protected:
    ~IItemWindowMapping() = default;
};

// An embedded object's client item, known by the frame that shows it. Reference-counted as
// every client item; the document holds one reference.
class CVireClientItem : public CVlClientItem {
public:
    explicit CVireClientItem(int32_t frameIndex) : frameIndex_(frameIndex) {}

    int32_t GetFrameIndex() const { return frameIndex_; }
    // Set while the item waits for its frame after a load; read and cleared by the frame load.
    bool HasPendingFrameMark() const { return pendingFrame_; }
    void SetPendingFrameMark(bool on) { pendingFrame_ = on; }
    // Set when the item came with an insertion load.
    bool HasInsertedMark() const { return inserted_; }
    void SetInsertedMark(bool on) { inserted_ = on; }

    // The number of the item's storage in the file the document came from (0: none). An item
    // read without its object keeps it, so that a save can copy that storage; an item whose
    // storage was read later keeps it too, so that a save copies it while the item is unchanged.
    uint32_t GetSourceNumber() const override { return sourceNumber_; }
    void SetSourceNumber(uint32_t number) { sourceNumber_ = number; }
    // Marks the item's storage as not read: it stays in the source storage, unchanged.
    void SetDataDeferred();
    // The document that holds the item; null before it is added.
    CVireClientDoc* GetVireClientDoc() const;

protected:
    void SetFrameIndex(int32_t index) { frameIndex_ = index; }

private:
    int32_t frameIndex_;
    bool pendingFrame_ = false;
    bool inserted_ = false;
    uint32_t sourceNumber_ = 0;
};

// The OLE item behind an embedded frame: its state, its extents as the document stores them,
// its frame and, once loaded, its object. Without an object every query of the object answers
// "no object".
class CVadFrameInfo final : public CVireClientItem {
public:
    // Item states of the class library that the frames test.
    static constexpr int32_t kInPlaceActive = kActiveState;
    static constexpr int32_t kUiActive = kActiveUIState;
    static constexpr int32_t kDefaultNaturalExtent = 300;

    // The presentation extent is kDefaultNaturalExtent each until the object reports a size.
    explicit CVadFrameInfo(int32_t frameIndex);
    ~CVadFrameInfo() override;

    bool IsInPlaceActive() const { return GetItemState() == kInPlaceActive || GetItemState() == kUiActive; }
    // Whether the object cannot be copied as it stands: it is loaded and either is embedded and
    // open in its server's own window, or is not a control and has no width or no height.
    bool IsCopyBlocked() const;

    // The frame index of the item (-1 none).
    void SetFrameId(int32_t index) { SetFrameIndex(index); }
    bool IsDetached() const { return detached_; }
    // A detached item (its frame deleted, kept for undo) is exempt from the save check.
    bool IsSaveExempt() const { return detached_; }
    // Stores the detached flag; a detached item's running object is closed without saving.
    void SetDetached(bool detached);
    bool GetRepositionFlag() const { return reposition_; }
    void SetRepositionFlag(bool on) { reposition_ = on; }
    // A flag word stored with the item's information; bit 0 the baseline flag.
    uint32_t GetBaselineFlag() const { return baselineFlag_; }
    void SetBaselineFlag(uint32_t flag) { baselineFlag_ = flag; }

    plat::gfx::Size GetSavedExtent() const { return savedExtent_; }
    plat::gfx::Point GetStoredOffset() const { return storedOffset_; }
    void SetExtents(plat::gfx::Size saved, plat::gfx::Point offset) {
        savedExtent_ = saved;
        storedOffset_ = offset;
    }
    // The object's natural extent: in each direction the one the object reports, else the one
    // the item keeps (kDefaultNaturalExtent each until it is given one).
    plat::gfx::Size GetNaturalExtent() const;
    // A non-zero value becomes the natural value of its direction; 0 keeps the old value (or
    // sets kDefaultNaturalExtent when that is 0 too).
    void SetNaturalExtent(plat::gfx::Size extent);
    // The natural and presentation extents from the item's extent (kDefaultNaturalExtent each
    // when either of its values is 0), the offset 0: right after the item is created.
    void ResetExtents();
    // Once the object reports an extent (the item's extent) that differs from the natural one,
    // the presentation keeps its ratio to the natural extent, which then takes the new one, and
    // the frame takes the presentation's size (SizeFrameFromPresentation). Nothing while the
    // item is active in place, while its record-read mark is set, for an extent with a 0, or for
    // the extent the frames gave it.
    void UpdateExtentsFromObject() override;
    // value x numerator / divisor for extents: a signed 64-bit product divided as unsigned by
    // the divisor as unsigned 32 bits; a quotient past 31 bits gives INT32_MAX. A zero divisor
    // keeps the value.
    static int32_t ScaleExtentValue(int32_t value, int32_t numerator, int32_t divisor);
    // Whether the frame shows the object turned by 90 degrees (its width and height exchanged).
    bool IsRotated() const { return rotated_; }
    void SetRotated(bool rotated) { rotated_ = rotated; }
    // Set once the item's record was read; while set the extent update from the object does
    // nothing. The frames read and clear it when they attach the item.
    bool IsRecordRead() const { return recordRead_; }
    void ClearRecordRead() { recordRead_ = false; }
    void SetRecordRead() { recordRead_ = true; }
    // Shown as an icon with a label.
    bool IsDisplayAsIcon() const { return displayAsIcon_; }
    void SetDisplayAsIconFlag(bool on) { displayAsIcon_ = on; }
    // Shows the object as its icon (the icon picture built again from the icon data) or, when
    // the flag changes to off, as its content, and stores the flag; the item is then changed.
    // Status 1 and true; false with the old flag back and status -139 when the icon picture
    // cannot be built or shown, -138 when the content cannot be shown (a static item's never can),
    // -7 for an exception of the class library (frame_item_icon_view.cpp).
    [[nodiscard]] bool SetDisplayAsIcon(bool on);
    // Loads the item's OLE object from its storage when it has none (the item's data read first
    // from the document's source file when the item does not hold it): whether it has one then.
    [[nodiscard]] bool LoadOleObject();
    // The icon file, index and label; null when the item has none.
    CIconLabel* GetIconData() const { return iconData_.get(); }
    void SetIconData(std::unique_ptr<CIconLabel> data) { iconData_ = std::move(data); }
    // The status of the last item operation (1 done; the negative failures of the frame
    // objects' item operations).
    int16_t GetStatus() const { return status_; }
    void SetStatus(int16_t status) { status_ = status; }
    // The ProgID the item was made from; empty when it was not given.
    const std::u16string& GetProgId() const { return progId_; }
    void SetProgId(std::u16string progId) { progId_ = std::move(progId); }

    bool IsObjectLoaded() const { return object_ != nullptr; }
    // Loads the object when it is not loaded: the item's data is read first from the document's
    // source storage when the item does not hold it, then the document's object loader makes
    // the object. 1 when the object is loaded afterwards; 0 when the data cannot be read, or
    // there is no loader or it makes no object.
    [[nodiscard]] int32_t LoadObject();
    // Whether the object is loaded and its class is known (its class offers an outline).
    bool HasServerClass() const { return OffersOutline(); }
    // Whether the item would be written by a save: it holds its data and either its update
    // flag is set or, without a server class, its saved extent is not empty.
    bool IsOpenForSave() const;
    // Gives the object the extent of rect, which the presentation takes; while it does, the
    // frame is not sized from the item and a position the object asks for is the frame's. 1; 0
    // without an object or when the object does not recompose on resize.
    [[nodiscard]] int32_t RecomposeToFrame(const plat::gfx::Rect& rect);
    // How RescaleExtent follows a change of the frame's rectangle.
    enum RescaleMode : int32_t {
        kRescaleMoveOrigin = 0,    // the stored offset moves with the top-left corner
        kRescaleByWidth = 1,       // the saved extent scales by new width / old width
        kRescaleBySmallerRatio = 2 // the saved extent scales by the smaller of the two ratios
    };
    // Follows the frame's rectangle from oldRect to newRect: nothing when either is empty or
    // for another mode. Quotients truncate and are held within 32 bits. The caller records the
    // frame's undo code for the item extents first and repaints the frame.
    void RescaleExtent(const plat::gfx::Rect& oldRect, const plat::gfx::Rect& newRect, int32_t mode);
    // For an item active in place: its position rectangle is its frame's top-left corner at the
    // item's saved extent (the whole frame while the item has none; frameRect in layout units),
    // shown through the window mapping, and its clip rectangle the window's; both given to the
    // object through the class library's rectangle update, and kept as the item's. False when
    // the item is not active in place, the window does not show the rectangle or the object
    // refuses.
    [[nodiscard]] bool SyncItemRects(const plat::gfx::Rect& frameRect, const IItemWindowMapping& window);
    // Keeps the rectangles SyncItemRects finds as the item's own, in any state and without
    // telling the object: where an activation in place puts it. False when the window does not
    // show the rectangle (the item's rectangles are then left as they were).
    [[nodiscard]] bool PlaceItemRects(const plat::gfx::Rect& frameRect, const IItemWindowMapping& window);
    // Gives the item its object (replacing any); the hit interface is asked again.
    void AttachObject(std::unique_ptr<IEmbeddedObject> object);

    // The object's hit interface, asked of the object once and kept; null without an object or
    // when the object has none.
    std::shared_ptr<IObjectHitQuery> GetHitInterface();
    // Whether the object offers an outline rectangle; false without an object.
    bool OffersOutline() const { return object_ != nullptr && object_->OffersOutline(); }
    // The object's outline rectangle within band for the item's stored offset; nullopt without
    // an object or when it gives none.
    std::optional<plat::gfx::Rect> GetOutlineRect(const plat::gfx::Rect& band);
    // Whether the object reports vertical baseline metrics; without an object, whether the
    // item is of the equation class that stores them.
    bool HasBaselineMetrics() const;
    // The object's metrics, computed on first use (without an object, read from the equation
    // data in the item's storage): 1 with them; 0 when there are none.
    [[nodiscard]] int32_t GetBaselineMetrics(BaselineMetrics& out);
    // The metrics an equation object of kEquation3Class stores in "VLEQ3Contents": after an
    // 84-byte head a 46-byte record marked 46, 2, whose lengths at 24, 28 and 32 are in 1/40 mm.
    // False for another class, or a stream that does not hold that record.
    [[nodiscard]] bool ReadEquationMetrics(BaselineMetrics& out) const;

    // ---- class tests and the automation's item properties (frame_item_properties.cpp) ----
    // Classes the frames tell apart.
    static constexpr plat::CLSID kToolControlClass{0x350D0853, 0x14DD, 0x11CF, {0x96, 0xF7, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};
    static constexpr plat::CLSID kEquationClass{0x0002B560, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    static constexpr plat::CLSID kEquation3Class{0xB13F6200, 0x1803, 0x11D0, {0x98, 0x69, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};
    // The class of the object: asked of the object when it is loaded, else read from the item's
    // own storage, else from its storage in the document's source file. False for none (the
    // null class never counts).
    [[nodiscard]] bool GetItemClassId(plat::CLSID& clsid) const;
    // Whether the item's class is clsid; false for a static item.
    [[nodiscard]] bool HasClass(const plat::CLSID& clsid) const;
    bool IsToolControlItem() const { return HasClass(kToolControlClass); }
    bool IsEquationItem() const { return HasClass(kEquationClass) || HasClass(kEquation3Class); }
    // An ActiveX control, or an item whose extent has both values.
    bool HasUsableExtent() const;
    // An item with a storage that is embedded and never saved since it was made new, or shows
    // no usable extent.
    bool IsBlankObject() const;
    // 1 link, 2 embedding, 3 static; 0 for any other type.
    int32_t GetOleType() const;
    // The icon properties. Each sets the status to 1 first, -143 where the item has no icon data
    // (and, for the getters, where it is not shown as an icon: the file and label are still
    // given when there is icon data, the index is then -1).
    [[nodiscard]] bool GetIconFileName(std::u16string& out);
    void SetIconFileName(const std::u16string& file);
    [[nodiscard]] bool GetIconLabel(std::u16string& out);
    void SetIconLabel(const std::u16string& label);
    int32_t GetIconIndex();
    // Keeps the low 16 bits, sign-extended.
    void SetIconIndex(int32_t index);
    // Hatching is always shown; grab handles only for the tool control. The others the control
    // that owns the document asks of its own container, each as its type; AUTOCLIP,
    // SUPPORTSMNEMONICS, DISPLAYASDEFAULT, MESSAGEREFLECT and unknown ones stay unanswered.
    void GetAmbientProperty(plat::Variant* result, int32_t memberId) override;

    // ---- the object's notices and in-place activation (frame_item_notices.cpp) ----
    // Each needs the document's frame item host (the frame controller); without it, and for a
    // deleted item or a control that is closing, the notices do only what the class library does.
    // Saved: the undo journal cleared, the frame sized from the presentation and marked changed,
    // repainted unless active in place, the document modified (not for an icon). Closed: the
    // journal cleared; a blank object's frame deleted (not for an icon); the control's window to
    // the front. A UI activation takes the control into function mode 11.
    void OnChange(int32_t code, uint32_t parameter) override;
    // A link that updates by hand, a locked link or an icon takes no data changes.
    void OnDataChange(const plat::FormatEtc& format, const plat::StgMedium& medium) override;
    // The class library's test, a host, not turned, not the draft view; a frame laid out (or none).
    bool CanActivate() override;
    // The host is told (with the frame's object); a tool control sets status flag 73.
    void OnActivateUI() override;
    // Unless a deactivation was requested: without a frame function mode 1, with one the frame
    // marked on its page, the draw cache dropped and the frame repainted. The host is told; a
    // tool control clears status flag 73.
    void OnDeactivateUI(bool undoable) override;
    // A control that lost the user interface is recomposed to its frame; any other object's
    // reported extent scales the presentation, and the frame follows.
    void OnDeactivate() override;
    // The frame is resized to the position the object asks for (its own rectangle while the
    // item recomposes itself), and the object placed where the frame now shows.
    bool OnChangeItemPosition(const plat::gfx::Rect& position) override;
    // "Kelto Ver.8" and the document's title (else 文書).
    void SetObjectHostNames() override;
    // The event passes to the host with its name and arguments; unknown member ids are dropped.
    void OnControlEvent(int32_t memberId, std::span<const plat::Variant> arguments) override;
    // Whether a verb may activate the object in place: a control with the private interface
    // unless it is locked, runs without user interface or edits a text outside; any other
    // object unless its status (the one given, else its own) has OLEMISC_NOUIACTIVATE.
    [[nodiscard]] bool CanUIActivate(const uint32_t* status);
    // The object's private control interface, asked once and kept until the object goes; null
    // without an object or when it has none.
    plat::ComPtr<plat::IControlPrivate> GetPrivateControlInterface();
    // Tells an object that offers IOleControl that the ambient property dispid changed.
    void NotifyAmbientChange(int32_t dispid);
    // The next UI deactivation only clears the request (the deactivation asked for by the
    // automation or by another item's activation).
    void SetDeactivateRequest(bool on) { deactivateRequest_ = on; }
    bool IsDeactivateRequested() const { return deactivateRequest_; }
    void Release(uint32_t saveOption) override;

    // ---- objects of the older document format (old_format_ole_objects.cpp) ----
    // What the older format's object storage held: 1 an object in the flat layout, 2 one in the
    // first OLE's layout, 3 a picture only, 4 an object kept with a copy of its storage; 0 for
    // an item that did not come from that format.
    int32_t GetOldFormatKind() const { return oldKind_; }
    // Loads the object of the older format's storage ("VLFM_" and the object record's id in
    // four hexadecimal digits) of documentStorage into this new item. 1 or 0 (GetStatus says
    // why); status -149 is an object the document leaves out, given also in outStatus.
    [[nodiscard]] int32_t LoadFromOldFormat(plat::IStorage* documentStorage, std::span<const uint8_t> objectRecord,
                                            std::span<const uint8_t> placementRecord, int16_t* outStatus);
    // Writes the item as the older format's object storage of id (kind 1: its object in the
    // flat layout, 2: in the first OLE's layout; an item loaded as kind 3 or 4 writes back the
    // copies it keeps) and fills the 476-byte object record and the 16-byte placement record.
    // 1 (the record's id set) or 0.
    [[nodiscard]] int32_t SaveToOldFormat(plat::IStorage* documentStorage, uint16_t id, std::span<uint8_t> objectRecord,
                                          std::span<uint8_t> placementRecord, int32_t kind);
    // The 208-byte object header at the stream's position into the item (type, aspect, extent,
    // link settings, presentation format); 1 or 0 with the status set.
    [[nodiscard]] int32_t ReadOldObjectHeader(plat::IStream* stream, std::span<uint8_t> header);
    // Writes the header of the form already set at its start (1 or 2) from the item, with the
    // palette record after it where the form asks for one; 1 or 0 with the status set.
    [[nodiscard]] int32_t WriteOldObjectHeader(plat::IStream* stream, std::span<uint8_t> header);
    // For an item of kind 3: the picture of its kept storage as an older snapshot block in a
    // global-memory medium (the caller's); 1 or 0.
    [[nodiscard]] int32_t RenderOldPresentation(plat::StgMedium* medium);
    // The palette that came with, or goes with, the item's picture in the older format.
    const std::optional<LogicalPalette>& GetOldPalette() const { return oldPalette_; }
    void SetOldPalette(std::optional<LogicalPalette> palette) { oldPalette_ = std::move(palette); }

private:
    [[nodiscard]] bool SwitchToIconView();
    [[nodiscard]] bool SwitchToContentView();
    // The older format's steps (old_format_ole_objects.cpp).
    [[nodiscard]] int32_t LoadOldObjectStream(plat::IStorage* storage, int32_t kind, std::span<const uint8_t> objectRecord,
                                              std::span<const uint8_t> placementRecord);
    [[nodiscard]] int32_t LoadOldKept(plat::IStorage* storage, int32_t kind, std::span<const uint8_t> objectRecord,
                                      std::span<const uint8_t> placementRecord);
    [[nodiscard]] int32_t LoadOldPresentation(plat::IStorage* storage, std::span<const uint8_t> objectRecord);
    void ApplyOldPlacement(std::span<const uint8_t> objectRecord, std::span<const uint8_t> placementRecord);
    [[nodiscard]] bool SaveOldObjectStream(plat::IStorage* storage, int32_t kind, std::span<uint8_t> objectRecord,
                                           std::span<uint8_t> placementRecord);
    void FillOldObjectRecord(std::span<uint8_t> record);
    void FillOldPlacement(std::span<uint8_t> record);
    // The item's rectangle on its page: its frame's as the host lays it out (an empty one widened
    // to the natural extent from its corner), else (0, 0) at the presentation extent.
    plat::gfx::Rect GetShownRect() const;
    void FreeOldCopies();
    // An ambient property the control that owns the document asks of its own container, as the
    // property's type; the result is left as it is when it does not answer.
    void AskOwnContainer(plat::Variant* result, int32_t memberId) const;
    // The document's frame item host; null without a document or host.
    IFrameItemHost* GetHost() const;
    // The frame takes the presentation extent as its size, which then takes the size the frame
    // really shows; nothing while the item recomposes itself or without a frame or host.
    void SizeFrameFromPresentation();
    // The presentation keeps its ratio to the natural extent as the item's extent becomes the
    // natural one (ScaleExtentValue); nothing when they are equal.
    void ScalePresentationToItemExtent();
    // The position and clip rectangles of the item for its frame's rectangle (see SyncItemRects).
    bool MapItemRects(const plat::gfx::Rect& frameRect, const IItemWindowMapping& window, plat::gfx::Rect& position,
                      plat::gfx::Rect& clip) const;

    bool detached_ = false;
    bool deactivateRequest_ = false;
    bool uiDeactivated_ = false;
    bool privateAsked_ = false;
    plat::ComPtr<plat::IControlPrivate> private_;
    bool reposition_ = false;
    uint32_t baselineFlag_ = 0;
    plat::gfx::Size savedExtent_;
    plat::gfx::Point storedOffset_;
    std::unique_ptr<IEmbeddedObject> object_;
    bool hitInterfaceAsked_ = false;
    std::shared_ptr<IObjectHitQuery> hitInterface_;
    BaselineMetrics metrics_;
    plat::gfx::Size naturalExtent_{kDefaultNaturalExtent, kDefaultNaturalExtent};
    int16_t status_ = 1;
    std::u16string progId_;
    bool rotated_ = false;
    bool recordRead_ = false;
    bool displayAsIcon_ = false;
    std::unique_ptr<CIconLabel> iconData_;
    int32_t oldKind_ = 0;
    std::vector<uint8_t> oldPlacement_;
    std::vector<uint8_t> oldObjectRecord_;
    plat::ComPtr<plat::IStorage> oldStorage_;
    std::optional<LogicalPalette> oldPalette_;
};

// Gives the container document the frame item that the editing code is creating, when there
// is one (the control's edit root answers).
class IFrameItemSource {
public:
    // The item being created (the caller adds it to the document); null when none.
    virtual std::unique_ptr<CVireClientItem> TakeItemBeingCreated() = 0;

protected:
    ~IFrameItemSource() = default;
};

class CVireClientDoc final : public CVlClientDoc {
public:
    // owner: the control (null for a document of the engine without one).
    explicit CVireClientDoc(IClientDocOwner* owner = nullptr);
    // Deletes the items first: an item's destruction may reach back into the document.
    ~CVireClientDoc() override;

    using CVlClientDoc::AddItem;
    // Takes the item; false (the item destroyed) when memory runs out.
    [[nodiscard]] bool AddItem(std::unique_ptr<CVireClientItem> item);
    int32_t GetItemCount() const { return static_cast<int32_t>(CVlClientDoc::GetItemCount()); }
    // The item at a position 0 .. GetItemCount() - 1, in the order they were added; null
    // outside (and for an item that is not one of the frames' items).
    CVireClientItem* GetItem(int32_t position) const {
        return position < 0 ? nullptr : dynamic_cast<CVireClientItem*>(GetItemAt(static_cast<size_t>(position)));
    }
    // Without a control null. Else the frame item being created when the frame item source
    // has one, or a new frame item; it is added to the document. Null when memory runs out.
    [[nodiscard]] CVlClientItem* CreateItem() override;
    // Borrowed; null while there is none.
    void SetFrameItemSource(IFrameItemSource* source) { frameItemSource_ = source; }
    IFrameItemSource* GetFrameItemSource() const { return frameItemSource_; }
    // Deletes the items one by one, the last first, until none is left; a loaded object is let
    // go without saving first (here and in DeleteItemsFrom).
    void DeleteAllItems();
    // Takes one item out of the document and lets it go with its storage; its object is closed
    // without saving. Nothing for an item the document does not hold.
    void DeleteItem(CVireClientItem* item);
    // Deletes the items at positions from `first` on (the items a failed load added); with
    // keepDetached a detached item stays, as the undo journal still names it.
    void DeleteItemsFrom(int32_t first, bool keepDetached = false);
    // While set, no item is activated because it is visible.
    void SetActivationSuppressed(bool on) { activationSuppressed_ = on; }
    bool IsActivationSuppressed() const { return activationSuppressed_; }
    // Passes a change of the ambient property dispid to every item that is not blank, has a
    // storage and is active in place (with or without its user interface).
    void NotifyAmbientChange(int32_t dispid);
    // Whether an item is active in place without its user interface.
    bool HasActiveItem() const;

    // ---- the item storage ("EmbedItems" of a document storage) ----
    // Destroys the item storage of a document storage when it has one; false when it is there
    // and cannot be destroyed.
    [[nodiscard]] bool RemoveItemsStorage(plat::IStorage* documentStorage);
    // Writes the items into the item storage of a document storage: the item information and
    // one "Embedding %lu" storage per item (a copy of the item's own storage with its picture in
    // the stream "\3EmbeddedPress"; a static picture has only that stream). An item unchanged
    // since it was read from the source file (also one never read) is copied from the source;
    // any other is written from its own storage, a running object saving itself first. The new
    // item storage is built beside the old one and replaces it only when complete, so that a
    // failed save leaves the old one; saved over the source, the old one's streams other than
    // the item information are kept and the items count as unchanged afterwards. Without items
    // the item storage is removed. False when an item's storage cannot be written or copied
    // (nothing is then changed).
    [[nodiscard]] bool SaveItemsFrom(plat::IStorage* documentStorage, plat::IStorage* source,
                                     const std::vector<CVireClientItem*>& items);
    // SaveItemsFrom without a source: every item must hold its data.
    [[nodiscard]] bool SaveItems(plat::IStorage* documentStorage, const std::vector<CVireClientItem*>& items);
    // Reads the items of a document storage's item storage and adds them with the pending-frame
    // mark; with readData each item's storage and picture are read at once (a transfer storage
    // that goes away), else they stay in the storage (the document's source). An item whose
    // stored number another item has gets the smallest free number (its storage is still found
    // by the stored one). All or nothing: false when the item information or an item's storage
    // is damaged, and no item is added. True without an item storage.
    [[nodiscard]] bool LoadItems(plat::IStorage* documentStorage, bool readData);
    // Reads the storage and picture of an item that does not hold them from the source
    // storage's item storage; false when it cannot.
    [[nodiscard]] bool ReadItemData(CVireClientItem& item, plat::IStorage* source) const;

    // The storage of the file the document came from (an owned reference; null: none).
    void SetSourceStorage(plat::IStorage* source) { source_ = plat::ComPtr<plat::IStorage>(source); }
    plat::IStorage* GetSourceStorage() const { return source_.Get(); }

    // The frame controller the items report to (borrowed); null while there is none.
    // The UI-active item, when there is one, is closed and handed to the item host, which
    // activates it in place again when it is a frame's item and shows (client_document_reactivation.cpp).
    void ReactivateInPlaceItem();
    void SetItemHost(IFrameItemHost* host) { itemHost_ = host; }
    IFrameItemHost* GetItemHost() const { return itemHost_; }
    void SetObjectLoader(IEmbeddedObjectLoader* loader) { objectLoader_ = loader; }
    IEmbeddedObjectLoader* GetObjectLoader() const { return objectLoader_; }

private:
    // Lets go of an item the document no longer holds: its object without saving, then the
    // document's reference.
    static void LetGo(plat::COleClientItem* item);
    // Numbers every item that has none, and any that repeats another's, with the smallest
    // number no item of the document has.
    void AssignItemNumbers(const std::vector<CVireClientItem*>& items) const;

    IFrameItemSource* frameItemSource_ = nullptr;
    plat::ComPtr<plat::IStorage> source_;
    IFrameItemHost* itemHost_ = nullptr;
    IEmbeddedObjectLoader* objectLoader_ = nullptr;
    bool activationSuppressed_ = false;
};

}  // namespace vlk
