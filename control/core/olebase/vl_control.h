#pragma once
// The control base: an OLE control with a storage persistence of its own, rendering of its
// data to the clipboard and to containers, strict in-place activation (no separate window, no
// shared menu, no toolbars, run-once hide, deactivation and close) and a container document of
// its own whose embedded objects activate in place inside the control.
//
// The persistence protocol: a storage that IsNativeStorage recognises is loaded and saved by
// LoadNativeStorage/SaveNativeStorage; any other storage carries the document as a native data
// block in the stream "VLNative000" (when loading, else the OLE 1 native stream). Every step
// is a virtual operation that the derived control fills in; the base's answers are the
// neutral ones (0, null). Failures of the persistence steps raise CMemoryException (a failed
// native load or save, a missing block) or COleException (a failed storage call), which the
// OLE methods turn into their status codes.

#include <cstdint>
#include <memory>
#include <string>

#include "control/core/olebase/snapshot_store.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_item_container.h"
#include "platform/base/global_block.h"
#include "platform/base/ole_control.h"
#include "platform/com/ole_interfaces.h"
#include "platform/storage/storage.h"
#include "platform/win/messages.h"

namespace vlk {

// The stream of a foreign storage that carries the native data block.
inline constexpr char16_t kNativeDataStreamName[] = u"VLNative000";
// The OLE 1 native stream: the byte 1 followed by "Ole10Native".
inline constexpr char16_t kOle1NativeStreamName[] = u"\u0001Ole10Native";

// The ambient property that allows the storage persistence protocol.
inline constexpr int32_t kAmbientPersistence = 10;

class CVlControl : public plat::COleControl, public IClientDocOwner, public IItemContainer {
    PLAT_DECLARE_DYNAMIC(CVlControl)

public:
    CVlControl();
    ~CVlControl() override;

    // The nested interface objects (internal to the control's sources).
    class Parts;
    friend class Parts;

    // --- framework operations replaced ---
    // E_UNEXPECTED: the derived control supplies its class.
    [[nodiscard]] plat::HRESULT GetClassID(plat::CLSID* out) override;
    // Reads ambient property 10 into persistenceEnabled, then queries the in-place site.
    void OnSetClientSite() override;
    // Runs once until the next verb: deactivates in place, then OnCloseControl(saveOption).
    void OnClose(uint32_t saveOption) override;
    // Property sets, embed source, link source, and the cached snapshot in the snapshot
    // formats, bitmap and DIB. False for other formats and failed conversions.
    [[nodiscard]] bool OnRenderData(const plat::FormatEtc& format, plat::StgMedium* medium) override;
    // Runs once until the next verb; nothing when CanHide answers false.
    void OnHide() override;
    // In-place activation is the framework's (COleControl::OnActivateInPlace); this control
    // never opens in a window of its own, builds no shared menu and puts no toolbars up.
    // No toolbars and no shared menu: the frame's border space and menu are set to none.
    void AddFrameLevelUI() override;
    void RemoveFrameLevelUI() override {}
    [[nodiscard]] bool BuildSharedMenu() override { return false; }
    void DestroySharedMenu() override {}

    // --- the control's window (a child of the in-place site's window) ---
    [[nodiscard]] bool CreateControlWindow(plat::OleWindow parent, const plat::gfx::Rect& position,
                                           const plat::gfx::Rect& clip) override;
    plat::OleWindow GetControlWindow() const override;
    plat::OleWindow GetParentWindow(plat::OleWindow window) const override;
    bool IsWindowAlive(plat::OleWindow window) const override;
    void ShowControlWindow(bool show) override;
    void SetFocusTo(plat::OleWindow window) override;
    void MoveControlWindow(const plat::gfx::Rect& position) override;
    void ForwardActivatingMessage(const plat::OleMessage& message) override;

    // --- what the container document asks of its control ---
    ItemClipboardFormats GetItemClipboardFormats() const override;
    plat::win::WindowHandle GetOwnerWindow() const override { return GetControlWindow(); }
    void SetOwnerModified() override { SetModifiedFlag(true); }

    // --- what the items of the container document ask while they activate in place ---
    plat::IOleInPlaceSite* GetContainerSite() const override { return GetInPlaceSite(); }
    plat::IOleInPlaceFrame* GetHostFrame() const override { return GetInPlaceFrame(); }
    plat::IOleInPlaceUIWindow* GetHostDocWindow() const override { return GetInPlaceDocWindow(); }
    plat::OleInPlaceFrameInfo GetHostFrameInfo() const override { return GetFrameInfo(); }
    plat::IOleInPlaceFrame* GetOwnFramePart() override;
    // The allowing flag is set, the control is not open in its own window, it has a container
    // site and a window.
    bool AllowsItemsInPlace() const override;
    bool IsEndingInPlace() const override { return inPlaceDeactivated_; }
    bool IsContainerClosing() const override { return closing_; }
    bool IsContainerWindowVisible() const override;
    // Leaves the control's own UI-active state: its UI deactivation runs without telling the
    // host's site, and the active object it keeps is dropped.
    void LeaveOwnUIActive() override;
    // OnActivateInPlace with the user interface.
    [[nodiscard]] plat::HRESULT TakeBackUI() override;
    // Border space and menus set to none on the host's frame.
    void WithdrawFrameUI() override;
    // Whether objects of the document may activate in place (on from construction).
    void SetAllowsItemsInPlace(bool on) { allowsItemsInPlace_ = on; }

    // --- operations introduced for the derived control ---
    // The OLE miscellaneous status bits the control registers with; none in the base.
    virtual uint32_t GetMiscStatusBits() { return 0; }
    // Offers the presentation formats for delayed rendering (snapshot, snapshot 32, bitmap, DIB).
    virtual void OfferDataFormats();
    // The moniker of the document; null (no reference) when there is none.
    virtual plat::ComPtr<plat::IMoniker> GetDocumentMoniker() { return nullptr; }
    // The first page as a picture block; a null block when there is none.
    virtual plat::GlobalBlock RenderFirstPage() { return {}; }
    [[nodiscard]] virtual bool RenderEmbedSource(const plat::FormatEtc* format, plat::StgMedium* medium);
    [[nodiscard]] virtual bool RenderLinkSource(const plat::FormatEtc* format, plat::StgMedium* medium);
    virtual bool CanHide() { return true; }
    // Copies the framework's extent into size when not null.
    virtual void GetContentExtent(plat::gfx::Size* size);
    virtual void OnDragEnter(plat::IDataObject* data, uint32_t keyState, plat::gfx::Point point, uint32_t* effect);
    virtual void OnDragOver(uint32_t keyState, plat::gfx::Point point, uint32_t* effect);
    virtual bool OnDrop(plat::IDataObject* data, uint32_t keyState, plat::gfx::Point point, uint32_t* effect);
    virtual void OnDragLeave() {}
    // Keeps ANSI copies of the names (null for a null name); returns true.
    virtual bool StoreHostNames(const char16_t* application, const char16_t* object);
    // The storage protocol steps of IPersistStorage (see the header comment). They raise the
    // class library's exceptions on failure.
    virtual void LoadFromStorage(plat::IStorage* storage);
    virtual void SaveToStorage(plat::IStorage* storage, bool sameAsLoad);
    virtual plat::HRESULT InitNewStorage(plat::IStorage* storage);
    virtual plat::HRESULT OnSaveCompleted(plat::IStorage* storage);
    virtual plat::HRESULT OnHandsOffStorage();
    // The native clipboard format; 0 for none.
    virtual void RegisterNativeFormat(uint32_t* format) { *format = 0; }
    virtual void GetNativeClassId(plat::CLSID* clsid) { *clsid = plat::GUID_NULL; }
    // Registers the clipboard formats and offers the data formats; the derived control runs
    // this first and then builds its engine.
    virtual void InitEngine();
    // Releases the base's resources: inner active object, container document (its items closed
    // without saving), host names, storage.
    virtual void OnCloseControl(uint32_t saveOption);
    // The derived control's loads and saves: true on success.
    virtual bool LoadNativeStorage(plat::IStorage* storage) { (void)storage; return false; }
    virtual bool SaveNativeStorage(plat::IStorage* storage) { (void)storage; return false; }
    virtual bool LoadForeignStorage(plat::IStorage* storage) { (void)storage; return false; }
    // block is null when the storage had neither native data stream.
    virtual bool LoadNativeData(const plat::GlobalBlock& block) { (void)block; return false; }
    virtual plat::GlobalBlock GetNativeData() { return {}; }
    virtual bool LoadFile(const char16_t* path, uint32_t mode) { (void)path; (void)mode; return false; }
    virtual bool SaveFile(const char16_t* path, bool remember) { (void)path; (void)remember; return false; }
    // True when the storage's format (ReadFmtUserTypeStg) is the native format.
    virtual bool IsNativeStorage(plat::IStorage* storage);
    // A new container document for this control; null in the base.
    virtual std::unique_ptr<CVlClientDoc> CreateClientDoc();
    // The container document of the document the derived control shows, when that document
    // holds one (borrowed; the control is its owner); null in the base. It takes the place of
    // a container of the control's own, so that the objects the document's frames show
    // activate in place in this control.
    virtual CVlClientDoc* GetShownClientDoc() const { return nullptr; }
    // Deactivates in place once until the next verb; false when not active or already done.
    virtual bool DeactivateInPlace();
    virtual void DeactivateUI();
    virtual void GetInPlaceWindow(plat::OleWindow* out) { *out = 0; }

    // --- other operations ---
    // Attaches storage (may be null) to the container document: the shown document's
    // (GetShownClientDoc), else a new one of the control's own (CreateClientDoc). Raises
    // CMemoryException when no document could be made.
    void EnsureClientDoc(plat::IStorage* storage);
    // Tells the container: save-object (3) and data-changed (4) first drop a stale snapshot;
    // renamed (2) sends the document's moniker through the advise holder and nothing else.
    void NotifyContainer(uint32_t code);
    // Gives the focus to the window of the container document's UI-active item; true when
    // there is such an item.
    bool FocusActiveItem();
    // The container document: the shown document's (while that document lives), else the
    // control's own (until a close); null before EnsureClientDoc.
    CVlClientDoc* GetClientDoc() const;

    // The store that measures and converts snapshots: the control's own until another is set
    // (not owned); null measures nothing and converts nothing.
    void SetSnapShotStore(ISnapShotStore* store) { snapShotStore_ = store; }

    // --- fields ---
    bool IsPersistenceEnabled() const { return persistenceEnabled_; }
    bool IsConvertPending() const { return convertPending_; }
    bool IsStorageNative() const { return storageIsNative_; }
    bool IsSaveSameAsLoad() const { return saveSameAsLoad_; }
    bool IsClosing() const { return closing_; }
    bool IsHidden() const { return hidden_; }
    bool IsInPlaceDeactivated() const { return inPlaceDeactivated_; }
    plat::IStorage* GetStorage() const { return storage_.Get(); }
    plat::IOleInPlaceActiveObject* GetInnerActiveObject() const { return innerActiveObject_.Get(); }
    const std::string* GetHostAppName() const { return hostAppName_.get(); }
    const std::string* GetHostObjName() const { return hostObjName_.get(); }
    bool HasSnapshot() const { return static_cast<bool>(snapshot_); }
    // The registered clipboard formats (0 before InitEngine).
    struct ClipboardFormats {
        uint16_t native = 0, embeddedObject = 0, objectDescriptor = 0, embedSource = 0, linkSource = 0,
                 linkSourceDescriptor = 0, snapShot = 0, snapShot32 = 0;
    };
    const ClipboardFormats& Formats() const { return formats_; }
    // The formats offered for delayed rendering by OfferDataFormats.
    const std::vector<plat::FormatEtc>& OfferedFormats() const { return offered_; }

protected:
    // Answers the messages of the control's window: WM_CREATE goes to OnCreate (-1 refuses
    // the window), the rest to the default procedure.
    virtual intptr_t WindowProc(const plat::win::Message& message);
    // The framework's answer to the window's creation: 0 (go ahead).
    virtual int32_t OnCreate() { return 0; }

    void SetPersistenceEnabled(bool on) { persistenceEnabled_ = on; }
    // Adds a format offered for delayed rendering.
    void OfferDataFormat(const plat::FormatEtc& format) { offered_.push_back(format); }
    // Writes the native format and the native class's user type as the class registry has it
    // (form 3; none when the class has no registered user type) into storage; raises
    // COleException when that fails.
    void WriteNativeFormatAndUserType(plat::IStorage* storage);
    // Closes the container document's running items: without saving (noSave) or saving dirty ones.
    void CloseRunningItems(bool noSave);

    const plat::InterfaceMap& GetInterfaceMap() const override;

private:
    class Window;

    // Makes storage current with a reference (null releases).
    void SetStorage(plat::IStorage* storage) { storage_ = plat::ComPtr<plat::IStorage>(storage); }
    void FreeSnapshot() { snapshot_.Reset(); }
    void FreeHostNames();

    bool persistenceEnabled_ = false;
    bool convertPending_ = false;
    bool storageIsNative_ = true;
    plat::ComPtr<plat::IOleInPlaceActiveObject> innerActiveObject_;
    std::unique_ptr<CVlClientDoc> ownClientDoc_;
    // Set once EnsureClientDoc found the shown document's container.
    bool showsClientDoc_ = false;
    std::unique_ptr<std::string> hostAppName_;
    std::unique_ptr<std::string> hostObjName_;
    bool closing_ = false;
    bool hidden_ = false;
    bool inPlaceDeactivated_ = false;
    bool saveSameAsLoad_ = false;
    bool allowsItemsInPlace_ = true;
    plat::ComPtr<plat::IStorage> storage_;
    ClipboardFormats formats_;
    plat::GlobalBlock snapshot_;
    std::vector<plat::FormatEtc> offered_;
    CSnapShotStore ownSnapShotStore_;
    ISnapShotStore* snapShotStore_ = &ownSnapShotStore_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace vlk
