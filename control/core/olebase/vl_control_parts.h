/*
 * Gives outside callers their way into the control: COM callers reach it through member objects,
 * one for an interface, and window messages reach it through the window object. A lookup goes from
 * the interface map through Locate to the address of a part, and a call on that part then acts on
 * the control it refers to. Guarded runs work that may throw and gives back a status code, as a
 * COM caller expects an HRESULT and not a C++ exception. The parts hold no data beyond their
 * reference to the control, so they share its state and its lifetime.
 */
#pragma once
// The control base's nine nested interface objects and its window object. Each interface
// object answers IUnknown through the control's own reference count and interface lookup; the
// methods that do work catch the class library's exceptions at the interface boundary.
// Internal to vl_control*.cpp.

#include "control/core/olebase/vl_control.h"
#include "platform/win/window_object.h"

namespace vlk {

// The control's window: its messages go to the control's WindowProc.
class CVlControl::Window final : public plat::win::WindowObject {
public:
    // Keeps a plain reference, so the control must outlive this object and the messages delivered
    // through it.
    explicit Window(CVlControl& control) : control_(control) {}
    ~Window() override = default;

protected:
    // The control's result goes back unchanged as the answer to the message; nothing is filtered
    // or handled here first.
    intptr_t WindowProc(const plat::win::Message& message) override { return control_.WindowProc(message); }

private:
    CVlControl& control_;
};

// Base of the parts, with the IUnknown methods written once for whichever interface is the
// argument. The parts have no count of their own: a reference taken on one of them is a reference
// on the control, and releasing it may end the control and the part with it.
template <class Interface>
class CVlControlPart : public Interface {
public:
    explicit CVlControlPart(CVlControl& control) : control_(control) {}
    [[nodiscard]] plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        // The lookup is the control's, so a caller holding one part can ask it for an interface
        // that another part answers.
        return control_.ExternalQueryInterface(iid, out);
    }
    uint32_t AddRef() override { return control_.ExternalAddRef(); }
    uint32_t Release() override { return control_.ExternalRelease(); }

protected:
    // Set once at construction and never rebound; a part must not be used after its control is
    // gone.
    CVlControl& control_;
};

// Holds the parts by value, so one allocation creates and frees them together. They are separate
// classes because their interfaces share method names with different meanings: Load takes a path,
// a stream, a memory block or a storage, depending on the interface it belongs to. As a class
// nested in the control it can also reach the control's private members.
class CVlControl::Parts {
public:
    // Passes the same control to the parts; they need it from the start, since a reference member
    // cannot be filled in later.
    explicit Parts(CVlControl& control);

    // The status code of the exception being handled (inside a catch block).
    static plat::HRESULT CaughtStatus();
    // Runs work, turning a passing exception into its status; with closeOnFailure the control
    // is first closed without saving.
    template <class Work>
    static plat::HRESULT Guarded(CVlControl& control, bool closeOnFailure, Work&& work) {
        try {
            // A failure status that work returns without throwing goes straight back to the
            // caller. It does not reach the catch block, so closeOnFailure has no effect on it.
            return work();
        } catch (...) {
            // Read before the close, while the exception that ended the work is still the one
            // being handled. For example, if work throws and the close then fails as well, the
            // caller gets the status of the throw.
            const plat::HRESULT status = CaughtStatus();
            if (closeOnFailure) CloseQuietly(control);
            return status;
        }
    }
    // Closes the control with the no-save option; a failure of the close itself is dropped,
    // as the first failure is the one reported.
    static void CloseQuietly(CVlControl& control);
    // InitNew of the stream and memory forms: the engine built and the properties reset.
    static plat::HRESULT InitNewProperties(CVlControl& control);

    static const plat::InterfaceMap& Map();
    // The part `Member` of a control, for the interface map.
    template <auto Member>
    static plat::IUnknown* Locate(plat::CCmdTarget& target) {
        // `Member` is a pointer to a member of Parts, so Locate<&Parts::oleObject> gives the
        // address of that control's oleObject as an IUnknown. The cast is unchecked: the target
        // must really be a CVlControl, and its parts_ must already exist. No reference is added
        // here.
        return &(static_cast<CVlControl&>(target).parts_.get()->*Member);
    }

    // Persistence by file path.
    class FilePersist final : public CVlControlPart<plat::IPersistFile> {
    public:
        using CVlControlPart::CVlControlPart;
        plat::HRESULT GetClassID(plat::CLSID* out) override;
        plat::HRESULT IsDirty() override;
        plat::HRESULT Load(const char16_t* path, uint32_t mode) override;
        plat::HRESULT Save(const char16_t* path, bool remember) override;
        plat::HRESULT SaveCompleted(const char16_t* path) override;
        plat::HRESULT GetCurFile(std::u16string* out) override;
    };

    // The embedding side of the control, through which a container gives it a site, runs verbs,
    // sets its extent and closes it.
    class OleObject final : public CVlControlPart<plat::IOleObject> {
    public:
        using CVlControlPart::CVlControlPart;
        plat::HRESULT SetClientSite(plat::IOleClientSite* site) override;
        plat::HRESULT GetClientSite(plat::IOleClientSite** out) override;
        plat::HRESULT SetHostNames(const char16_t* application, const char16_t* object) override;
        plat::HRESULT Close(uint32_t saveOption) override;
        plat::HRESULT SetMoniker(uint32_t which, plat::IMoniker* moniker) override;
        plat::HRESULT GetMoniker(uint32_t assign, uint32_t which, plat::IMoniker** out) override;
        plat::HRESULT InitFromData(plat::IDataObject* data, bool creation, uint32_t reserved) override;
        plat::HRESULT GetClipboardData(uint32_t reserved, plat::IDataObject** out) override;
        // Carries its own site and parent window as arguments, next to the site given through
        // SetClientSite.
        plat::HRESULT DoVerb(int32_t verb, const plat::OleMessage* message, plat::IOleClientSite* site, int32_t index,
                             plat::OleWindow parent, const plat::gfx::Rect* position) override;
        plat::HRESULT EnumVerbs(std::vector<std::pair<int32_t, std::u16string>>* out) override;
        plat::HRESULT Update() override;
        plat::HRESULT IsUpToDate() override;
        plat::HRESULT GetUserClassID(plat::CLSID* out) override;
        plat::HRESULT GetUserType(uint32_t form, std::u16string* out) override;
        plat::HRESULT SetExtent(uint32_t aspect, const plat::gfx::Size* size) override;
        plat::HRESULT GetExtent(uint32_t aspect, plat::gfx::Size* size) override;
        plat::HRESULT Advise(plat::IAdviseSink* sink, uint32_t* connection) override;
        plat::HRESULT Unadvise(uint32_t connection) override;
        plat::HRESULT GetMiscStatus(uint32_t aspect, uint32_t* status) override;
        plat::HRESULT SetColorScheme(const void* palette) override;
    };

    // Persistence in a stream. InitNew is the alternative to Load for a control that starts
    // without saved data, and takes no argument because there is nothing to read.
    class StreamPersist final : public CVlControlPart<plat::IPersistStreamInit> {
    public:
        using CVlControlPart::CVlControlPart;
        plat::HRESULT GetClassID(plat::CLSID* out) override;
        plat::HRESULT IsDirty() override;
        plat::HRESULT Load(plat::IStream* stream) override;
        plat::HRESULT Save(plat::IStream* stream, bool clearDirty) override;
        plat::HRESULT GetSizeMax(uint64_t* size) override;
        plat::HRESULT InitNew() override;
    };

    // The same set of methods as the stream form, over a block of memory owned by the caller.
    // Sizes are 32-bit here, while the stream form reports a 64-bit maximum.
    class MemoryPersist final : public CVlControlPart<plat::IPersistMemory> {
    public:
        using CVlControlPart::CVlControlPart;
        plat::HRESULT GetClassID(plat::CLSID* out) override;
        plat::HRESULT IsDirty() override;
        plat::HRESULT Load(const void* memory, uint32_t size) override;
        // The caller supplies the buffer and its size, so what is written must fit in `size`
        // bytes; GetSizeMax is how the caller learns how much to provide.
        plat::HRESULT Save(void* memory, bool clearDirty, uint32_t size) override;
        plat::HRESULT GetSizeMax(uint32_t* size) override;
        plat::HRESULT InitNew() override;
    };

    // Persistence in a storage. Unlike the stream and memory forms, InitNew is given the storage
    // to work with. Saving is a sequence: after Save the container calls SaveCompleted, and
    // HandsOffStorage asks the control to let go of its storage in between.
    class StoragePersist final : public CVlControlPart<plat::IPersistStorage> {
    public:
        using CVlControlPart::CVlControlPart;
        plat::HRESULT GetClassID(plat::CLSID* out) override;
        plat::HRESULT IsDirty() override;
        plat::HRESULT InitNew(plat::IStorage* storage) override;
        plat::HRESULT Load(plat::IStorage* storage) override;
        plat::HRESULT Save(plat::IStorage* storage, bool sameAsLoad) override;
        plat::HRESULT SaveCompleted(plat::IStorage* storage) override;
        plat::HRESULT HandsOffStorage() override;
    };

    // What the host's frame and document windows talk to while the control is active in place.
    class ActiveObject final : public CVlControlPart<plat::IOleInPlaceActiveObject> {
    public:
        using CVlControlPart::CVlControlPart;
        // Replaces the shared lookup for this part alone; AddRef and Release still come from the
        // base and count on the control.
        plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override;
        plat::HRESULT GetWindow(plat::OleWindow* out) override;
        plat::HRESULT ContextSensitiveHelp(bool enter) override;
        plat::HRESULT TranslateAccelerator(const plat::OleMessage* message) override;
        plat::HRESULT OnFrameWindowActivate(bool activate) override;
        plat::HRESULT OnDocWindowActivate(bool activate) override;
        plat::HRESULT ResizeBorder(const plat::gfx::Rect* border, plat::IOleInPlaceUIWindow* window,
                                   bool frameWindow) override;
        plat::HRESULT EnableModeless(bool enable) override;
    };

    // The host's handle for moving and deactivating the control in place. GetWindow and
    // ContextSensitiveHelp recur in three of the parts because their interfaces have the window
    // interface as a common base.
    class InPlaceObject final : public CVlControlPart<plat::IOleInPlaceObject> {
    public:
        using CVlControlPart::CVlControlPart;
        plat::HRESULT GetWindow(plat::OleWindow* out) override;
        plat::HRESULT ContextSensitiveHelp(bool enter) override;
        plat::HRESULT InPlaceDeactivate() override;
        plat::HRESULT UIDeactivate() override;
        plat::HRESULT SetObjectRects(const plat::gfx::Rect* position, const plat::gfx::Rect* clip) override;
        plat::HRESULT ReactivateAndUndo() override;
    };

    // Here the control plays the opposite role: it stands as the frame for objects inside its own
    // document, which ask it for border space, menus and status text as they would ask a host.
    class InPlaceFrame final : public CVlControlPart<plat::IOleInPlaceFrame> {
    public:
        using CVlControlPart::CVlControlPart;
        plat::HRESULT GetWindow(plat::OleWindow* out) override;
        plat::HRESULT ContextSensitiveHelp(bool enter) override;
        plat::HRESULT GetBorder(plat::gfx::Rect* out) override;
        plat::HRESULT RequestBorderSpace(const plat::gfx::Rect* widths) override;
        plat::HRESULT SetBorderSpace(const plat::gfx::Rect* widths) override;
        plat::HRESULT SetActiveObject(plat::IOleInPlaceActiveObject* object, const char16_t* name) override;
        plat::HRESULT InsertMenus(plat::OleMenu menu, plat::OleMenuGroupWidths* widths) override;
        plat::HRESULT SetMenu(plat::OleMenu shared, uintptr_t oleMenu, plat::OleWindow activeObject) override;
        plat::HRESULT RemoveMenus(plat::OleMenu menu) override;
        plat::HRESULT SetStatusText(const char16_t* text) override;
        plat::HRESULT EnableModeless(bool enable) override;
        plat::HRESULT TranslateAccelerator(const plat::OleMessage* message, uint16_t id) override;
    };

    // Receives drags over the control.
    class DropTarget final : public CVlControlPart<plat::IDropTarget> {
    public:
        using CVlControlPart::CVlControlPart;
        plat::HRESULT DragEnter(plat::IDataObject* data, uint32_t keyState, plat::gfx::Point point,
                                uint32_t* effect) override;
        // Gets no data object, unlike DragEnter and Drop, so what it needs to know about the data
        // must be kept from DragEnter until DragLeave or Drop.
        plat::HRESULT DragOver(uint32_t keyState, plat::gfx::Point point, uint32_t* effect) override;
        plat::HRESULT DragLeave() override;
        plat::HRESULT Drop(plat::IDataObject* data, uint32_t keyState, plat::gfx::Point point,
                           uint32_t* effect) override;
    };

    // Interface pointers given out are addresses of these members, so the Parts object must stay
    // where it is as long as callers hold them.
    FilePersist filePersist;
    OleObject oleObject;
    StreamPersist streamPersist;
    MemoryPersist memoryPersist;
    StoragePersist storagePersist;
    ActiveObject activeObject;
    InPlaceObject inPlaceObject;
    InPlaceFrame inPlaceFrame;
    DropTarget dropTarget;
};

}  // namespace vlk
