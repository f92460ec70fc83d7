// The control base's nested interface objects.
#include "control/core/olebase/vl_control_parts.h"

#include <new>

#include "platform/base/exceptions.h"

namespace vlk {

using plat::HRESULT;
using P = CVlControl::Parts;

// Each part is given the control it answers for and forwards COM calls to it. The parts share no
// state directly: what one leaves for another, such as innerActiveObject_ set by the frame part
// and used by the active object part, is kept in the control.
CVlControl::Parts::Parts(CVlControl& control)
    : filePersist(control),
      oleObject(control),
      streamPersist(control),
      memoryPersist(control),
      storagePersist(control),
      activeObject(control),
      inPlaceObject(control),
      inPlaceFrame(control),
      dropTarget(control) {}

// An interface listed here is answered by a part of this object, and other identifiers fall
// through to the framework's map, given as the base. Several parts implement IOleWindow by
// inheritance, but a query for it reaches the frame part, as do the two frame interfaces built on
// it. The tables are function statics, built on the first call and shared by all controls.
const plat::InterfaceMap& CVlControl::Parts::Map() {
    // Searched before the framework's map, so these replace the framework's own parts.
    static const plat::InterfaceMapEntry entries[] = {
        {&plat::IID_IOleObject, &Locate<&Parts::oleObject>},
        {&plat::IID_IPersistMemory, &Locate<&Parts::memoryPersist>},
        {&plat::IID_IPersistStreamInit, &Locate<&Parts::streamPersist>},
        {&plat::IID_IPersistStorage, &Locate<&Parts::storagePersist>},
        {&plat::IID_IOleInPlaceObject, &Locate<&Parts::inPlaceObject>},
        {&plat::IID_IOleInPlaceActiveObject, &Locate<&Parts::activeObject>},
        {&plat::IID_IOleWindow, &Locate<&Parts::inPlaceFrame>},
        {&plat::IID_IOleInPlaceUIWindow, &Locate<&Parts::inPlaceFrame>},
        {&plat::IID_IOleInPlaceFrame, &Locate<&Parts::inPlaceFrame>},
        {&plat::IID_IDropTarget, &Locate<&Parts::dropTarget>},
        {&plat::IID_IPersist, &Locate<&Parts::filePersist>},
        {&plat::IID_IPersistFile, &Locate<&Parts::filePersist>},
    };
    static const plat::InterfaceMap map{&plat::COleControl::FrameworkInterfaceMap(), entries};
    return map;
}

HRESULT CVlControl::Parts::CaughtStatus() { return plat::StatusOfCaughtException(plat::E_UNEXPECTED); }

// Closes without saving and drops whatever OnClose throws, so it can be called where a second
// exception must not escape.
void CVlControl::Parts::CloseQuietly(CVlControl& control) {
    try {
        control.OnClose(plat::OLECLOSE_NOSAVE);
    } catch (...) {
    }
}

// Shared by the stream and memory InitNew. The engine must exist before the state is reset, and
// the control counts as initialized only after both steps have returned.
HRESULT CVlControl::Parts::InitNewProperties(CVlControl& control) {
    return Guarded(control, true, [&] {
        control.InitEngine();
        control.OnResetState();
        control.SetInitialized();
        return plat::S_OK;
    });
}

// --- IPersistFile ---

HRESULT P::FilePersist::GetClassID(plat::CLSID*) { return plat::E_NOTIMPL; }
// S_OK means changed and S_FALSE means unchanged. Both are success codes, so a caller must compare
// the value and not merely test for failure.
HRESULT P::FilePersist::IsDirty() { return control_.IsModified() ? plat::S_OK : plat::S_FALSE; }

HRESULT P::FilePersist::Load(const char16_t* path, uint32_t mode) {
    if (!path) return plat::E_INVALIDARG;
    return Guarded(control_, false, [&] { return control_.LoadFile(path, mode) ? plat::S_OK : plat::E_FAIL; });
}

HRESULT P::FilePersist::Save(const char16_t* path, bool remember) {
    // A null path is passed on to SaveFile, unlike in Load, because IPersistFile uses null to mean
    // the current file.
    return Guarded(control_, false, [&] { return control_.SaveFile(path, remember) ? plat::S_OK : plat::E_FAIL; });
}

HRESULT P::FilePersist::SaveCompleted(const char16_t*) { return plat::E_NOTIMPL; }
HRESULT P::FilePersist::GetCurFile(std::u16string*) { return plat::E_NOTIMPL; }

// --- IOleObject ---

HRESULT P::OleObject::SetClientSite(plat::IOleClientSite* site) {
    // Calls that need nothing from the control go straight to the framework's IOleObject, which
    // this part replaces in the interface map. Close, GetMoniker, DoVerb and GetExtent do more
    // than forward.
    return control_.FrameworkOleObject().SetClientSite(site);
}
HRESULT P::OleObject::GetClientSite(plat::IOleClientSite** out) {
    return control_.FrameworkOleObject().GetClientSite(out);
}
HRESULT P::OleObject::SetHostNames(const char16_t* application, const char16_t* object) {
    return control_.FrameworkOleObject().SetHostNames(application, object);
}
HRESULT P::OleObject::Close(uint32_t saveOption) {
    return Guarded(control_, false, [&] { return control_.FrameworkOleObject().Close(saveOption); });
}
HRESULT P::OleObject::SetMoniker(uint32_t which, plat::IMoniker* moniker) {
    return control_.FrameworkOleObject().SetMoniker(which, moniker);
}

HRESULT P::OleObject::GetMoniker(uint32_t, uint32_t which, plat::IMoniker** out) {
    if (!out) return plat::E_INVALIDARG;
    *out = nullptr;
    // Container and full object both get the document's moniker. Any other kind, such as
    // OLEWHICHMK_OBJREL, leaves the output null and returns E_FAIL, as does a document without a
    // moniker. Detach passes the reference to the caller, who must release it.
    if (which == plat::OLEWHICHMK_CONTAINER || which == plat::OLEWHICHMK_OBJFULL) {
        *out = control_.GetDocumentMoniker().Detach();
    }
    return *out ? plat::S_OK : plat::E_FAIL;
}

HRESULT P::OleObject::InitFromData(plat::IDataObject* data, bool creation, uint32_t reserved) {
    return control_.FrameworkOleObject().InitFromData(data, creation, reserved);
}
HRESULT P::OleObject::GetClipboardData(uint32_t reserved, plat::IDataObject** out) {
    return control_.FrameworkOleObject().GetClipboardData(reserved, out);
}

HRESULT P::OleObject::DoVerb(int32_t verb, const plat::OleMessage* message, plat::IOleClientSite* site, int32_t index,
                             plat::OleWindow parent, const plat::gfx::Rect* position) {
    // Refused before the flags below are touched, so an open request does not disturb the current
    // state.
    if (verb == plat::OLEIVERB_OPEN) return plat::E_NOTIMPL;
    // Each verb starts from fresh state flags. DeactivateInPlace sets inPlaceDeactivated_ to true
    // and returns early while it stays so; without this reset, a second in-place session could not
    // be ended that way.
    control_.inPlaceDeactivated_ = false;
    control_.hidden_ = false;
    control_.closing_ = false;
    // Stands in for a null position, so the framework gets a valid pointer. It is declared outside
    // the lambda and lives until the call has returned.
    const plat::gfx::Rect empty{};
    return Guarded(control_, false, [&] {
        return control_.FrameworkOleObject().DoVerb(verb, message, site, index, parent, position ? position : &empty);
    });
}

HRESULT P::OleObject::EnumVerbs(std::vector<std::pair<int32_t, std::u16string>>* out) {
    return control_.FrameworkOleObject().EnumVerbs(out);
}
HRESULT P::OleObject::Update() { return control_.FrameworkOleObject().Update(); }
HRESULT P::OleObject::IsUpToDate() { return control_.FrameworkOleObject().IsUpToDate(); }
HRESULT P::OleObject::GetUserClassID(plat::CLSID* out) { return control_.FrameworkOleObject().GetUserClassID(out); }
HRESULT P::OleObject::GetUserType(uint32_t form, std::u16string* out) {
    return control_.FrameworkOleObject().GetUserType(form, out);
}
HRESULT P::OleObject::SetExtent(uint32_t aspect, const plat::gfx::Size* size) {
    return control_.FrameworkOleObject().SetExtent(aspect, size);
}

HRESULT P::OleObject::GetExtent(uint32_t aspect, plat::gfx::Size* size) {
    // The aspect is tested as a bit mask, so content combined with other bits passes, while an
    // icon request alone gives E_NOTIMPL. This check comes first, so an unsupported aspect gives
    // E_NOTIMPL even when size is null.
    if (!(aspect & plat::DVASPECT_CONTENT)) return plat::E_NOTIMPL;
    if (!size) return plat::E_UNEXPECTED;
    control_.GetContentExtent(size);
    return plat::S_OK;
}

HRESULT P::OleObject::Advise(plat::IAdviseSink* sink, uint32_t* connection) {
    return control_.FrameworkOleObject().Advise(sink, connection);
}
HRESULT P::OleObject::Unadvise(uint32_t connection) { return control_.FrameworkOleObject().Unadvise(connection); }
HRESULT P::OleObject::GetMiscStatus(uint32_t aspect, uint32_t* status) {
    return control_.FrameworkOleObject().GetMiscStatus(aspect, status);
}
HRESULT P::OleObject::SetColorScheme(const void* palette) {
    return control_.FrameworkOleObject().SetColorScheme(palette);
}

// --- IPersistStreamInit ---

HRESULT P::StreamPersist::GetClassID(plat::CLSID* out) { return control_.GetClassID(out); }
HRESULT P::StreamPersist::IsDirty() { return control_.IsModified() ? plat::S_OK : plat::S_FALSE; }

HRESULT P::StreamPersist::Load(plat::IStream* stream) {
    if (!stream) return plat::E_INVALIDARG;
    return Guarded(control_, true, [&] {
        control_.InitEngine();
        // The properties from the stream's position to its end.
        uint64_t position = 0;
        plat::StatStg stat;
        // Seeking by 0 from the current place moves nothing and only reports the position, as the
        // host may have stored other data ahead of the properties.
        if (plat::HRESULT hr = stream->Seek(0, plat::STREAM_SEEK_CUR, &position); plat::Failed(hr)) {
            throw plat::COleException(hr);
        }
        // STATFLAG_NONAME spares the allocation of a name that would have to be freed here.
        if (plat::HRESULT hr = stream->Stat(&stat, plat::STATFLAG_NONAME); plat::Failed(hr)) {
            throw plat::COleException(hr);
        }
        // With a size of 100 and a position of 40, 60 bytes are wanted. A position at or past the
        // end gives 0; a plain subtraction of unsigned values would wrap to a huge count.
        std::vector<uint8_t> bytes(stat.size > position ? static_cast<size_t>(stat.size - position) : 0);
        uint32_t read = 0;
        if (plat::HRESULT hr = stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
            plat::Failed(hr)) {
            throw plat::COleException(hr);
        }
        // Read may deliver less than asked for. Cutting the buffer to the count read keeps its
        // zero-filled tail from being taken for property data.
        bytes.resize(read);
        control_.LoadPropertiesFromBytes(bytes);
        // Cleared after the load, so that changes marked while the properties were being set do
        // not leave the control dirty. An exception in an earlier step skips both this and
        // SetInitialized.
        control_.SetModifiedFlag(false);
        control_.SetInitialized();
        return plat::S_OK;
    });
}

HRESULT P::StreamPersist::Save(plat::IStream* stream, bool clearDirty) {
    if (!stream) return plat::E_INVALIDARG;
    return Guarded(control_, false, [&] {
        // The properties are complete in memory before the first write, so a failure while
        // collecting them leaves the stream untouched.
        const std::vector<uint8_t> bytes = control_.SavePropertiesToBytes();
        uint32_t written = 0;
        if (plat::HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
            plat::Failed(hr)) {
            return hr;
        }
        // A write can succeed and still be short: 50 of 60 bytes is reported as a full medium, and
        // the control stays modified.
        if (written != bytes.size()) return plat::STG_E_MEDIUMFULL;
        // Reached only after a complete write. A caller saving a copy passes false, and the
        // control then keeps its modified state.
        if (clearDirty) control_.SetModifiedFlag(false);
        return plat::S_OK;
    });
}

HRESULT P::StreamPersist::GetSizeMax(uint64_t*) { return plat::E_NOTIMPL; }

HRESULT P::StreamPersist::InitNew() {
    return InitNewProperties(control_);
}

// --- IPersistMemory ---

HRESULT P::MemoryPersist::GetClassID(plat::CLSID* out) { return control_.GetClassID(out); }
HRESULT P::MemoryPersist::IsDirty() { return control_.IsModified() ? plat::S_OK : plat::S_FALSE; }

HRESULT P::MemoryPersist::Load(const void* memory, uint32_t size) {
    // Null is accepted with size 0 and means an empty set of properties; null with any other size
    // is refused.
    if (!memory && size != 0) return plat::E_INVALIDARG;
    return Guarded(control_, true, [&] {
        control_.InitEngine();
        const auto* bytes = static_cast<const uint8_t*>(memory);
        // The span's length is forced to 0 for a null pointer, so the loader never sees a null
        // address with a length.
        control_.LoadPropertiesFromBytes(std::span<const uint8_t>(bytes, bytes ? size : 0));
        control_.SetModifiedFlag(false);
        control_.SetInitialized();
        return plat::S_OK;
    });
}

HRESULT P::MemoryPersist::Save(void*, bool, uint32_t) { return plat::E_NOTIMPL; }
HRESULT P::MemoryPersist::GetSizeMax(uint32_t*) { return plat::E_NOTIMPL; }

HRESULT P::MemoryPersist::InitNew() {
    return InitNewProperties(control_);
}

// --- IPersistStorage ---

HRESULT P::StoragePersist::GetClassID(plat::CLSID* out) { return control_.GetClassID(out); }
// Asks the framework's storage part, while the file, stream and memory parts ask IsModified.
HRESULT P::StoragePersist::IsDirty() { return control_.FrameworkPersistStorage().IsDirty(); }

HRESULT P::StoragePersist::InitNew(plat::IStorage* storage) {
    if (!storage) return plat::E_INVALIDARG;
    return Guarded(control_, true, [&] {
        // The engine comes first, then the framework's own storage setup. If that setup fails, the
        // exception skips the control's InitNewStorage.
        control_.InitEngine();
        if (plat::HRESULT hr = control_.FrameworkPersistStorage().InitNew(storage); plat::Failed(hr)) {
            throw plat::COleException(hr);
        }
        // Runs only with persistence enabled. Its result is dropped, so the status returned
        // depends on the earlier steps and on exceptions.
        if (control_.persistenceEnabled_) (void)control_.InitNewStorage(storage);
        return plat::S_OK;
    });
}

HRESULT P::StoragePersist::Load(plat::IStorage* storage) {
    if (!storage) return plat::E_INVALIDARG;
    return Guarded(control_, true, [&] {
        // LoadFromStorage gives no status back here: a failure can show only as an exception, and
        // a normal return is reported as S_OK.
        control_.LoadFromStorage(storage);
        return plat::S_OK;
    });
}

HRESULT P::StoragePersist::Save(plat::IStorage* storage, bool sameAsLoad) {
    if (!storage) return plat::E_INVALIDARG;
    return Guarded(control_, false, [&] {
        control_.SaveToStorage(storage, sameAsLoad);
        return plat::S_OK;
    });
}

HRESULT P::StoragePersist::SaveCompleted(plat::IStorage* storage) {
    const HRESULT hr = control_.FrameworkPersistStorage().SaveCompleted(storage);
    // The control follows only when the framework answers exactly S_OK; another success code such
    // as S_FALSE is not enough. The caller gets the framework's status in either case.
    if (hr == plat::S_OK && control_.persistenceEnabled_) (void)control_.OnSaveCompleted(storage);
    return hr;
}

HRESULT P::StoragePersist::HandsOffStorage() {
    const HRESULT hr = control_.FrameworkPersistStorage().HandsOffStorage();
    // Same order and condition as in SaveCompleted: the framework lets go of the storage first,
    // then the control.
    if (hr == plat::S_OK && control_.persistenceEnabled_) (void)control_.OnHandsOffStorage();
    return hr;
}

// --- IOleInPlaceActiveObject: the inner active object first ---

HRESULT P::ActiveObject::QueryInterface(const plat::IID& iid, void** out) {
    // While an embedded item is active, the host holds this part but is answered by the item, so
    // the interface returned here belongs to the item and not to the control.
    // InPlaceFrame::SetActiveObject sets and clears innerActiveObject_.
    if (plat::IOleInPlaceActiveObject* inner = control_.innerActiveObject_.Get()) return inner->QueryInterface(iid, out);
    return control_.ExternalQueryInterface(iid, out);
}

HRESULT P::ActiveObject::GetWindow(plat::OleWindow* out) {
    if (auto* inner = control_.innerActiveObject_.Get()) return inner->GetWindow(out);
    return control_.FrameworkInPlaceActiveObject().GetWindow(out);
}

HRESULT P::ActiveObject::ContextSensitiveHelp(bool enter) {
    if (auto* inner = control_.innerActiveObject_.Get()) return inner->ContextSensitiveHelp(enter);
    return control_.FrameworkInPlaceActiveObject().ContextSensitiveHelp(enter);
}

HRESULT P::ActiveObject::TranslateAccelerator(const plat::OleMessage* message) {
    if (auto* inner = control_.innerActiveObject_.Get()) {
        // Only S_OK ends the search. Unlike the other methods, which hand the call over
        // completely, any other answer from the item, errors included, gives the control its own
        // try at the key.
        if (inner->TranslateAccelerator(message) == plat::S_OK) return plat::S_OK;
    }
    return control_.FrameworkInPlaceActiveObject().TranslateAccelerator(message);
}

HRESULT P::ActiveObject::OnFrameWindowActivate(bool activate) {
    if (auto* inner = control_.innerActiveObject_.Get()) return inner->OnFrameWindowActivate(activate);
    // Without an active item there is nothing to do, and the framework is not asked.
    return plat::S_OK;
}

HRESULT P::ActiveObject::OnDocWindowActivate(bool activate) {
    if (auto* inner = control_.innerActiveObject_.Get()) return inner->OnDocWindowActivate(activate);
    // With no active item, the control adds or removes its own frame-level UI as the document
    // window gains or loses activation. An active item gets the call instead, and the control's UI
    // is left alone.
    if (activate) {
        control_.AddFrameLevelUI();
    } else {
        control_.RemoveFrameLevelUI();
    }
    return plat::S_OK;
}

HRESULT P::ActiveObject::ResizeBorder(const plat::gfx::Rect* border, plat::IOleInPlaceUIWindow* window,
                                      bool frameWindow) {
    if (auto* inner = control_.innerActiveObject_.Get()) return inner->ResizeBorder(border, window, frameWindow);
    return control_.FrameworkInPlaceActiveObject().ResizeBorder(border, window, frameWindow);
}

HRESULT P::ActiveObject::EnableModeless(bool enable) {
    if (auto* inner = control_.innerActiveObject_.Get()) return inner->EnableModeless(enable);
    return control_.FrameworkInPlaceActiveObject().EnableModeless(enable);
}

// --- IOleInPlaceObject ---

HRESULT P::InPlaceObject::GetWindow(plat::OleWindow* out) {
    if (!out) return plat::E_INVALIDARG;
    plat::OleWindow window = 0;
    // The control's own answer is preferred. If window is still 0 afterwards, the framework
    // decides, and it also fills the output.
    control_.GetInPlaceWindow(&window);
    if (window) {
        *out = window;
        return plat::S_OK;
    }
    return control_.FrameworkInPlaceObject().GetWindow(out);
}

HRESULT P::InPlaceObject::ContextSensitiveHelp(bool enter) {
    return control_.FrameworkInPlaceObject().ContextSensitiveHelp(enter);
}

// Returns S_OK also when DeactivateInPlace returns false because there was nothing left to do.
// Exceptions become E_UNEXPECTED, since they must not cross a COM call.
HRESULT P::InPlaceObject::InPlaceDeactivate() {
    try {
        (void)control_.DeactivateInPlace();
        return plat::S_OK;
    } catch (...) {
        return plat::E_UNEXPECTED;
    }
}

// Called by the host and also by DeactivateInPlace, which relies on the catch here to carry on
// with its remaining steps.
HRESULT P::InPlaceObject::UIDeactivate() {
    try {
        control_.DeactivateUI();
        return plat::S_OK;
    } catch (...) {
        return plat::E_UNEXPECTED;
    }
}

HRESULT P::InPlaceObject::SetObjectRects(const plat::gfx::Rect* position, const plat::gfx::Rect* clip) {
    return control_.FrameworkInPlaceObject().SetObjectRects(position, clip);
}

HRESULT P::InPlaceObject::ReactivateAndUndo() { return control_.FrameworkInPlaceObject().ReactivateAndUndo(); }

// --- in-place frame: the container's frame, as the control's embedded items see it ---

HRESULT P::InPlaceFrame::GetWindow(plat::OleWindow* out) {
    if (!out) return plat::E_POINTER;
    auto* frame = control_.GetInPlaceFrame();
    if (frame) return frame->GetWindow(out);
    // Not in place: no frame window to give.
    *out = 0;
    return plat::S_OK;
}
// Here and in the similar forwards below, a missing host frame is not an error: the call does
// nothing and returns S_OK, so items can make these calls while the control is not in place.
HRESULT P::InPlaceFrame::ContextSensitiveHelp(bool enter) {
    auto* frame = control_.GetInPlaceFrame();
    return frame ? frame->ContextSensitiveHelp(enter) : plat::S_OK;
}
HRESULT P::InPlaceFrame::GetBorder(plat::gfx::Rect* out) {
    auto* frame = control_.GetInPlaceFrame();
    // Without a host frame the rectangle is not written, so the caller keeps whatever it held
    // before.
    return frame ? frame->GetBorder(out) : plat::S_OK;
}
HRESULT P::InPlaceFrame::RequestBorderSpace(const plat::gfx::Rect* widths) {
    auto* frame = control_.GetInPlaceFrame();
    return frame ? frame->RequestBorderSpace(widths) : plat::S_OK;
}
HRESULT P::InPlaceFrame::SetBorderSpace(const plat::gfx::Rect* widths) {
    auto* frame = control_.GetInPlaceFrame();
    return frame ? frame->SetBorderSpace(widths) : plat::S_OK;
}

// Puts the control between its embedded item and the host. The item is remembered as the inner
// active object, while the host is given the control's own part, which then forwards the host's
// calls to the item.
HRESULT P::InPlaceFrame::SetActiveObject(plat::IOleInPlaceActiveObject* object, const char16_t* name) {
    plat::IOleInPlaceFrame* frame = control_.GetInPlaceFrame();
    // Leaves before the assignment, so without a host frame the remembered item does not change.
    if (!frame) return plat::S_OK;
    // Stored before the host is told, because the host may call the new active object during
    // SetActiveObject, and such a call must already reach the item. A null object clears the
    // reference, and later calls go to the control again.
    control_.innerActiveObject_ = plat::ComPtr<plat::IOleInPlaceActiveObject>(object);
    if (!object) return frame->SetActiveObject(nullptr, nullptr);
    auto* own = static_cast<plat::IOleInPlaceActiveObject*>(&control_.parts_->activeObject);
    if (!own) return plat::E_UNEXPECTED;
    return frame->SetActiveObject(own, name);
}

HRESULT P::InPlaceFrame::InsertMenus(plat::OleMenu menu, plat::OleMenuGroupWidths* widths) {
    auto* frame = control_.GetInPlaceFrame();
    return frame ? frame->InsertMenus(menu, widths) : plat::S_OK;
}
HRESULT P::InPlaceFrame::SetMenu(plat::OleMenu shared, uintptr_t oleMenu, plat::OleWindow activeObject) {
    auto* frame = control_.GetInPlaceFrame();
    return frame ? frame->SetMenu(shared, oleMenu, activeObject) : plat::S_OK;
}
HRESULT P::InPlaceFrame::RemoveMenus(plat::OleMenu menu) {
    auto* frame = control_.GetInPlaceFrame();
    return frame ? frame->RemoveMenus(menu) : plat::S_OK;
}
HRESULT P::InPlaceFrame::SetStatusText(const char16_t* text) {
    auto* frame = control_.GetInPlaceFrame();
    return frame ? frame->SetStatusText(text) : plat::S_OK;
}
HRESULT P::InPlaceFrame::EnableModeless(bool enable) {
    auto* frame = control_.GetInPlaceFrame();
    return frame ? frame->EnableModeless(enable) : plat::S_OK;
}
// The framework's active object is asked directly and not through the activeObject part. That part
// would offer the message to the inner item first, which is where a call from an item has just
// come from.
HRESULT P::InPlaceFrame::TranslateAccelerator(const plat::OleMessage* message, uint16_t id) {
    // The control's own accelerators come first; what they leave goes to the host's frame.
    if (control_.FrameworkInPlaceActiveObject().TranslateAccelerator(message) == plat::S_OK) return plat::S_OK;
    auto* frame = control_.GetInPlaceFrame();
    return frame ? frame->TranslateAccelerator(message, id) : plat::S_OK;
}

// --- IDropTarget ---

HRESULT P::DropTarget::DragEnter(plat::IDataObject* data, uint32_t keyState, plat::gfx::Point point,
                                 uint32_t* effect) {
    // The effect is both input and output: it brings the effects the drag source allows and takes
    // back the chosen one, so it is required along with the data.
    if (!data || !effect) return plat::E_INVALIDARG;
    try {
        control_.OnDragEnter(data, keyState, point, effect);
        return plat::S_OK;
    } catch (...) {
        return plat::E_UNEXPECTED;
    }
}

// No data object comes with this call, so whatever the control needs to know about it has to be
// kept from OnDragEnter.
HRESULT P::DropTarget::DragOver(uint32_t keyState, plat::gfx::Point point, uint32_t* effect) {
    if (!effect) return plat::E_INVALIDARG;
    try {
        control_.OnDragOver(keyState, point, effect);
        return plat::S_OK;
    } catch (...) {
        return plat::E_UNEXPECTED;
    }
}

// Reports success even if the control throws, as the drag has already left and the caller has
// nothing to undo.
HRESULT P::DropTarget::DragLeave() {
    try {
        control_.OnDragLeave();
    } catch (...) {
    }
    return plat::S_OK;
}

// The result of OnDrop is not passed on. The caller learns what happened to the data from the
// effect, and only an exception or a null argument gives a failure status.
HRESULT P::DropTarget::Drop(plat::IDataObject* data, uint32_t keyState, plat::gfx::Point point, uint32_t* effect) {
    if (!data || !effect) return plat::E_INVALIDARG;
    try {
        (void)control_.OnDrop(data, keyState, point, effect);
        return plat::S_OK;
    } catch (...) {
        return plat::E_UNEXPECTED;
    }
}

}  // namespace vlk
