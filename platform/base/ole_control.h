#pragma once
// The class library's OLE control: a command target that an OLE container embeds. It keeps
// the control's OLE state (modified, in-place active, UI-active and open flags, client site,
// in-place site, frame and document window, frame information, extent), reads the container's
// ambient properties, exchanges its properties with streams and memory, notifies the container
// through an OLE advise holder, and implements the framework's own IOleObject, IPersistStorage,
// IOleInPlaceObject and IOleInPlaceActiveObject. A derived control replaces them by listing its
// own parts first in its interface map, and reaches the framework's through the Framework*
// accessors.
//
// The control's window belongs to the window layer above: the operations on it are virtual
// (CreateControlWindow and the rest) and a derived control supplies them; here a control has no
// window. All calls come on the thread that created the control.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/cmd_target.h"
#include "platform/base/ole_app_lock.h"
#include "platform/com/ole_interfaces.h"

namespace plat {

// Property exchange: the framework's version number and nothing else by default. Loading reads
// what saving wrote; a short or foreign stream raises CArchiveException (badSchema).
class CPropExchange {
public:
    explicit CPropExchange(bool loading) : loading_(loading) {}
    bool IsLoading() const { return loading_; }
    // Exchanges a 32-bit value: written when saving, read when loading.
    void ExchangeU32(uint32_t& value);
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    bool loading_;
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

// Notification codes of NotifyContainer / SendAdvise.
inline constexpr uint32_t OBJECTCODE_SAVED = 0;
inline constexpr uint32_t OBJECTCODE_CLOSED = 1;
inline constexpr uint32_t OBJECTCODE_RENAMED = 2;
inline constexpr uint32_t OBJECTCODE_SAVEOBJECT = 3;
inline constexpr uint32_t OBJECTCODE_DATACHANGED = 4;
inline constexpr uint32_t OBJECTCODE_SHOWWINDOW = 5;
inline constexpr uint32_t OBJECTCODE_HIDEWINDOW = 6;
inline constexpr uint32_t OBJECTCODE_SHOWOBJECT = 7;
inline constexpr uint32_t OBJECTCODE_VIEWCHANGED = 8;

class COleControl : public CCmdTarget {
    PLAT_DECLARE_DYNAMIC(COleControl)

public:
    // A control holds its deliverable's application lock while it lives, so that the
    // deliverable cannot be unloaded under it.
    explicit COleControl(COleAppLock& appLock);
    ~COleControl() override;

    // --- state ---
    bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    bool IsInPlaceActive() const { return inPlaceActive_; }
    bool IsUIActive() const { return uiActive_; }
    bool IsOpen() const { return open_; }
    bool IsInitialized() const { return initialized_; }
    IOleClientSite* GetClientSite() const { return clientSite_.Get(); }
    IOleInPlaceSite* GetInPlaceSite() const { return inPlaceSite_.Get(); }
    IOleInPlaceFrame* GetInPlaceFrame() const { return inPlaceFrame_.Get(); }
    IOleInPlaceUIWindow* GetInPlaceDocWindow() const { return inPlaceDocWindow_.Get(); }
    const OleInPlaceFrameInfo& GetFrameInfo() const { return frameInfo_; }
    gfx::Size GetExtent() const { return extent_; }
    void SetExtent(gfx::Size extent) { extent_ = extent; }
    // The framework's advise holder; null until a container advises.
    IOleAdviseHolder* GetOleAdviseHolder() const { return adviseHolder_.Get(); }

    // The container's ambient boolean property: true with the value when the container
    // answered, false when there is no site or it does not know the property.
    [[nodiscard]] bool GetAmbientProperty(int32_t dispid, bool* value) const;
    // The container's ambient property as type vt (VT_BOOL, VT_I2, VT_I4 from any number,
    // VT_BSTR from text, VT_DISPATCH from an object): true with the value; false, the value
    // left as it was, when there is no site, the container does not know the property or its
    // value does not convert.
    [[nodiscard]] bool GetAmbientProperty(int32_t dispid, uint16_t vt, Variant* value) const;

    // --- the framework's interface implementations ---
    IOleObject& FrameworkOleObject() { return oleObject_; }
    IPersistStorage& FrameworkPersistStorage() { return persistStorage_; }
    IOleInPlaceObject& FrameworkInPlaceObject() { return inPlaceObject_; }
    IOleInPlaceActiveObject& FrameworkInPlaceActiveObject() { return inPlaceActiveObject_; }

    // --- overridable operations (the framework's behaviour as described) ---
    // Exchanges the control's properties (here: the version number).
    virtual void DoPropExchange(CPropExchange& exchange);
    // Puts the properties back to their defaults; the base does nothing.
    virtual void OnResetState() {}
    // The control's class; the base answers the class it was registered with (GUID_NULL).
    [[nodiscard]] virtual HRESULT GetClassID(CLSID* out);
    // Called after the client site changed (also to null).
    virtual void OnSetClientSite();
    // Closes the control: in-place deactivates it and tells the container (code 1).
    virtual void OnClose(uint32_t saveOption);
    // Moves and clips the control's window; false when not in-place active.
    [[nodiscard]] virtual bool OnSetObjectRects(const gfx::Rect* position, const gfx::Rect* clip);
    // Renders data in format into medium; false for formats the framework does not render.
    [[nodiscard]] virtual bool OnRenderData(const FormatEtc& format, StgMedium* medium);
    // Hides the control's window and tells the container (code 6).
    virtual void OnHide();
    // Activates the control in its container's window; with uiActivate also UI-activates it.
    [[nodiscard]] virtual HRESULT OnActivateInPlace(bool uiActivate, const OleMessage* message);
    virtual void AddFrameLevelUI() {}
    virtual void RemoveFrameLevelUI() {}
    [[nodiscard]] virtual bool BuildSharedMenu() { return true; }
    virtual void DestroySharedMenu() {}

    // The framework's notification of the container: saved (0), closed (1), renamed (2),
    // save-object (3), data-changed (4), show-window (5), hide-window (6), show-object (7),
    // view-changed (8). Codes the container has no channel for go nowhere.
    virtual void SendAdvise(uint32_t code);

    // --- the control's window (supplied by the window layer above) ---
    // Creates the control's window as a child of parent, shown at position clipped by clip.
    [[nodiscard]] virtual bool CreateControlWindow(OleWindow parent, const gfx::Rect& position, const gfx::Rect& clip);
    // The control's window; 0 when it has none.
    virtual OleWindow GetControlWindow() const { return 0; }
    virtual OleWindow GetParentWindow(OleWindow /*window*/) const { return 0; }
    virtual bool IsWindowAlive(OleWindow /*window*/) const { return false; }
    virtual void ShowControlWindow(bool /*show*/) {}
    virtual void SetFocusTo(OleWindow /*window*/) {}
    // Moves the window; the base has none to move.
    virtual void MoveControlWindow(const gfx::Rect& /*position*/) {}
    // Passes the activating message to the control's window.
    virtual void ForwardActivatingMessage(const OleMessage& /*message*/) {}
    // Whether UI activation should take the focus for the window.
    virtual bool WantsFocusOnUIActivate() const { return true; }

protected:
    // Framework helpers used by derived controls.
    // Sets the client site (null clears it and the in-place site); calls OnSetClientSite.
    void SetClientSiteObject(IOleClientSite* site);
    // Queries the client site for the in-place site when none is held; true when one is held.
    bool QueryInPlaceSite();
    // Releases the frame and document window and asks the site for the window context.
    [[nodiscard]] HRESULT FetchWindowContext(gfx::Rect* position, gfx::Rect* clip);
    // The framework's activation outside the container (open in a window of its own): the
    // stand-in has no separate frame windows, so this answers E_NOTIMPL and changes nothing.
    [[nodiscard]] virtual HRESULT ActivateOutside(const OleMessage* message);
    // The framework's tracker around a UI-active control (grab handles, hatching).
    void ShowTracker(bool grabHandles, bool hatching);
    void HideTracker();
    bool HasTracker() const { return trackerShown_; }
    // Sets the framework's initialised flags.
    void SetInitialized() { initialized_ = true; }
    // Flags of the framework's activation state.
    void SetInPlaceActiveFlag(bool on) { inPlaceActive_ = on; }
    void SetUIActiveFlag(bool on) { uiActive_ = on; }
    void SetOpenFlag(bool on) { open_ = on; }
    // The framework's in-place deactivation (window hidden, site told).
    void FrameworkInPlaceDeactivate();
    // The framework's UI deactivation.
    void FrameworkUIDeactivate();

    // The framework's property-stream load and save (the version exchange through
    // DoPropExchange). Load raises CArchiveException on a bad stream.
    void LoadPropertiesFromBytes(std::span<const uint8_t> bytes);
    std::vector<uint8_t> SavePropertiesToBytes();

    // The version stored by DoPropExchange.
    static constexpr uint32_t kPropertyVersion = 0x00010000;

    const InterfaceMap& GetInterfaceMap() const override;
    // The framework's map, which a derived control's map chains to.
    static const InterfaceMap& FrameworkInterfaceMap() { return kInterfaceMap; }

private:
    class OleObjectPart;
    class PersistStoragePart;
    class InPlaceObjectPart;
    class InPlaceActiveObjectPart;

    // Nested parts: IUnknown goes to the control.
    template <class Interface>
    class Part : public Interface {
    public:
        explicit Part(COleControl& owner) : owner_(owner) {}
        [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override {
            return owner_.ExternalQueryInterface(iid, out);
        }
        uint32_t AddRef() override { return owner_.ExternalAddRef(); }
        uint32_t Release() override { return owner_.ExternalRelease(); }

    protected:
        COleControl& owner_;
    };

    class OleObjectPart final : public Part<IOleObject> {
    public:
        using Part::Part;
        HRESULT SetClientSite(IOleClientSite* site) override;
        HRESULT GetClientSite(IOleClientSite** out) override;
        HRESULT SetHostNames(const char16_t* application, const char16_t* object) override;
        HRESULT Close(uint32_t saveOption) override;
        HRESULT SetMoniker(uint32_t which, IMoniker* moniker) override;
        HRESULT GetMoniker(uint32_t assign, uint32_t which, IMoniker** out) override;
        HRESULT InitFromData(IDataObject* data, bool creation, uint32_t reserved) override;
        HRESULT GetClipboardData(uint32_t reserved, IDataObject** out) override;
        HRESULT DoVerb(int32_t verb, const OleMessage* message, IOleClientSite* site, int32_t index,
                       OleWindow parent, const gfx::Rect* position) override;
        HRESULT EnumVerbs(std::vector<std::pair<int32_t, std::u16string>>* out) override;
        HRESULT Update() override;
        HRESULT IsUpToDate() override;
        HRESULT GetUserClassID(CLSID* out) override;
        HRESULT GetUserType(uint32_t form, std::u16string* out) override;
        HRESULT SetExtent(uint32_t aspect, const gfx::Size* size) override;
        HRESULT GetExtent(uint32_t aspect, gfx::Size* size) override;
        HRESULT Advise(IAdviseSink* sink, uint32_t* connection) override;
        HRESULT Unadvise(uint32_t connection) override;
        HRESULT GetMiscStatus(uint32_t aspect, uint32_t* status) override;
        HRESULT SetColorScheme(const void* palette) override;
    };

    class PersistStoragePart final : public Part<IPersistStorage> {
    public:
        using Part::Part;
        HRESULT GetClassID(CLSID* out) override;
        HRESULT IsDirty() override;
        HRESULT InitNew(IStorage* storage) override;
        HRESULT Load(IStorage* storage) override;
        HRESULT Save(IStorage* storage, bool sameAsLoad) override;
        HRESULT SaveCompleted(IStorage* storage) override;
        HRESULT HandsOffStorage() override;
    };

    class InPlaceObjectPart final : public Part<IOleInPlaceObject> {
    public:
        using Part::Part;
        HRESULT GetWindow(OleWindow* out) override;
        HRESULT ContextSensitiveHelp(bool enter) override;
        HRESULT InPlaceDeactivate() override;
        HRESULT UIDeactivate() override;
        HRESULT SetObjectRects(const gfx::Rect* position, const gfx::Rect* clip) override;
        HRESULT ReactivateAndUndo() override;
    };

    class InPlaceActiveObjectPart final : public Part<IOleInPlaceActiveObject> {
    public:
        using Part::Part;
        HRESULT GetWindow(OleWindow* out) override;
        HRESULT ContextSensitiveHelp(bool enter) override;
        HRESULT TranslateAccelerator(const OleMessage* message) override;
        HRESULT OnFrameWindowActivate(bool activate) override;
        HRESULT OnDocWindowActivate(bool activate) override;
        HRESULT ResizeBorder(const gfx::Rect* border, IOleInPlaceUIWindow* window, bool frameWindow) override;
        HRESULT EnableModeless(bool enable) override;
    };

    static const InterfaceMapEntry kInterfaceEntries[];
    static const InterfaceMap kInterfaceMap;

    OleObjectPart oleObject_{*this};
    PersistStoragePart persistStorage_{*this};
    InPlaceObjectPart inPlaceObject_{*this};
    InPlaceActiveObjectPart inPlaceActiveObject_{*this};

    COleAppLock& appLock_;
    bool modified_ = false;
    bool inPlaceActive_ = false;
    bool uiActive_ = false;
    bool open_ = false;
    bool initialized_ = false;
    bool trackerShown_ = false;
    ComPtr<IOleClientSite> clientSite_;
    ComPtr<IOleInPlaceSite> inPlaceSite_;
    ComPtr<IOleInPlaceFrame> inPlaceFrame_;
    ComPtr<IOleInPlaceUIWindow> inPlaceDocWindow_;
    ComPtr<IOleAdviseHolder> adviseHolder_;
    ComPtr<IMoniker> moniker_;
    OleInPlaceFrameInfo frameInfo_;
    gfx::Size extent_{};
};

}  // namespace plat
