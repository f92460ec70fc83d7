/*
 * Carries an OLE control through setup, load, save, hide and close, and leaves the document's own
 * work to virtual steps. LoadFromStorage registers the formats, decides whether the storage is
 * native and keeps it in storage_; SaveToStorage picks its path from that decision and from a
 * pending conversion. Embedded objects belong to a container document, borrowed from the shown
 * document or made by EnsureClientDoc, and closing treats the two differently. Failures in the
 * storage steps travel as exceptions. The flags closing_ and hidden_ keep a close or hide from
 * running twice.
 */
#include "control/core/olebase/vl_control.h"

#include <optional>

#include "control/core/olebase/control_app_lock.h"
#include "control/core/olebase/vl_control_parts.h"
#include "platform/base/exceptions.h"
#include "platform/com/clipboard_formats.h"
#include "platform/com/ole_registration.h"
#include "platform/storage/storage_class.h"
#include "platform/text/code_page_932.h"

namespace vlk {

PLAT_IMPLEMENT_DYNAMIC(CVlControl, plat::COleControl)

namespace {

// Success codes other than S_OK, such as S_FALSE, pass without an exception.
void ThrowIfFailed(plat::HRESULT hr) {
    if (plat::Failed(hr)) throw plat::COleException(hr);
}

// Registered formats fit in 16 bits, and a failed registration stays 0. Registering a name again
// gives the same number, so InitEngine may run more than once.
uint16_t RegisterFormat(std::u16string_view name) { return static_cast<uint16_t>(plat::RegisterClipboardFormat(name)); }

// A name in the ANSI code page; characters it lacks become '?'.
std::unique_ptr<std::string> ToAnsi(const char16_t* name) {
    // Null stays null, so that a name not given differs from an empty one.
    if (!name) return nullptr;
    return std::make_unique<std::string>(plat::Utf16ToCp932Lossy(name));
}

// The whole of a stream into a new movable block; a null block when the stream is empty, its
// size cannot be had or the read comes up short.
plat::GlobalBlock ReadWholeStream(plat::IStream* stream) {
    plat::StatStg stat;
    // The size is checked before the allocation and before it is narrowed to 32 bits for the read.
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size == 0 ||
        stat.size > plat::kMaxStreamSize) {
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    if (plat::Failed(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) ||
        read != bytes.size()) {
        return {};
    }
    return plat::GlobalBlock::CopyOf(bytes);
}

}  // namespace

// The parts get a reference to a control still being built. parts_ is declared last, so the other
// members exist by then, and it is the first member destroyed after the destructor's body.
CVlControl::CVlControl() : COleControl(ControlAppLock()), parts_(std::make_unique<Parts>(*this)) {}

// The explicit resets fix the order, which would otherwise be the reverse of the declarations.
// Only a container document of the control's own is closed here; items of a shown document are
// left alone.
CVlControl::~CVlControl() {
    innerActiveObject_.Reset();
    // An object holds its item through the item's site: the items let their objects go first,
    // or neither would ever be freed.
    if (ownClientDoc_) ownClientDoc_->CloseAllItems(plat::OLECLOSE_NOSAVE);
    ownClientDoc_.reset();
    FreeHostNames();
    storage_.Reset();
    window_.reset();
}

const plat::InterfaceMap& CVlControl::GetInterfaceMap() const { return Parts::Map(); }

// With this answer EnsureClientDoc raises CMemoryException, unless the derived control shows a
// document that has a container.
std::unique_ptr<CVlClientDoc> CVlControl::CreateClientDoc() { return nullptr; }

// --- framework operations replaced ---

plat::HRESULT CVlControl::GetClassID(plat::CLSID* /*out*/) { return plat::E_UNEXPECTED; }

void CVlControl::OnSetClientSite() {
    bool persistence = false;
    // A container without this ambient property leaves the flag as it was, which is false from
    // construction. Loads then stop after the setup and saves do nothing.
    if (GetAmbientProperty(kAmbientPersistence, &persistence)) persistenceEnabled_ = persistence;
    if (GetClientSite()) QueryInPlaceSite();
}

void CVlControl::OnClose(uint32_t saveOption) {
    if (closing_) return;
    // Set before the deactivation, which can call back into the control: a nested OnClose finds
    // the flag and returns.
    closing_ = true;
    if (IsInPlaceActive()) (void)parts_->inPlaceObject.InPlaceDeactivate();
    OnCloseControl(saveOption);
}

void CVlControl::OnHide() {
    if (!CanHide() || hidden_) return;
    hidden_ = true;
    // Running items are closed without saving before the framework hides the control itself.
    CloseRunningItems(true);
    COleControl::OnHide();
}

void CVlControl::AddFrameLevelUI() {
    plat::IOleInPlaceFrame* frame = GetInPlaceFrame();
    if (!frame) return;
    (void)frame->SetBorderSpace(nullptr);
    (void)frame->SetMenu(0, 0, 0);
}

// --- introduced operations ---

void CVlControl::OfferDataFormats() {
    const auto offer = [this](uint32_t format, uint32_t tymed) {
        // Index -1 is OLE's value for the whole content and not a single page of it.
        OfferDataFormat({format, plat::DVASPECT_CONTENT, -1, tymed});
    };
    offer(formats_.snapShot, plat::TYMED_HGLOBAL);
    offer(formats_.snapShot32, plat::TYMED_HGLOBAL);
    offer(plat::CF_BITMAP, plat::TYMED_GDI);
    offer(plat::CF_DIB, plat::TYMED_HGLOBAL);
}

void CVlControl::GetContentExtent(plat::gfx::Size* size) {
    if (size) *size = GetExtent();
}

// The base accepts no drops: entering and moving over both answer with no effect, and OnDrop
// returns false. The effect pointer is written without a test, so callers must supply it.
void CVlControl::OnDragEnter(plat::IDataObject*, uint32_t, plat::gfx::Point, uint32_t* effect) {
    *effect = plat::DROPEFFECT_NONE;
}

void CVlControl::OnDragOver(uint32_t, plat::gfx::Point, uint32_t* effect) { *effect = plat::DROPEFFECT_NONE; }

bool CVlControl::OnDrop(plat::IDataObject*, uint32_t, plat::gfx::Point, uint32_t*) { return false; }

bool CVlControl::StoreHostNames(const char16_t* application, const char16_t* object) {
    hostAppName_ = ToAnsi(application);
    hostObjName_ = ToAnsi(object);
    return true;
}

void CVlControl::FreeHostNames() {
    hostAppName_.reset();
    hostObjName_.reset();
}

void CVlControl::InitEngine() {
    formats_.native = RegisterFormat(u"Native");
    formats_.embeddedObject = RegisterFormat(u"Embedded Object");
    formats_.objectDescriptor = RegisterFormat(u"Object Descriptor");
    formats_.embedSource = RegisterFormat(u"Embed Source");
    formats_.linkSource = RegisterFormat(u"Link Source");
    formats_.linkSourceDescriptor = RegisterFormat(u"Link Source Descriptor");
    formats_.snapShot = RegisterFormat(u"VLSnapShot");
    formats_.snapShot32 = RegisterFormat(u"VLSnapShot32");
    // InitEngine runs at each LoadFromStorage. Without the clear, a second load would leave eight
    // offers in place of the base's four.
    offered_.clear();
    // Comes after the registrations, because the offers copy the snapshot format numbers, which
    // are 0 until then.
    OfferDataFormats();
}

ItemClipboardFormats CVlControl::GetItemClipboardFormats() const {
    // The values are matched by position to the fields of ItemClipboardFormats, so the order
    // matters. The native format is not passed on.
    return {formats_.embeddedObject, formats_.objectDescriptor, formats_.embedSource, formats_.linkSource,
            formats_.linkSourceDescriptor, formats_.snapShot, formats_.snapShot32};
}

// A storage whose format cannot be read counts as foreign. The base registers 0 as its native
// format, and without the zero test below a storage with format 0 would match it.
bool CVlControl::IsNativeStorage(plat::IStorage* storage) {
    uint32_t format = 0;
    if (!storage || plat::Failed(plat::ReadFmtUserTypeStg(storage, &format, nullptr))) return false;
    uint32_t native = 0;
    RegisterNativeFormat(&native);
    // Without a native format of its own the control recognises no storage as native.
    return native != 0 && format == native;
}

// --- storage protocol ---

void CVlControl::LoadFromStorage(plat::IStorage* storage) {
    // Setup and the native test run before persistence is checked, so a control without
    // persistence still has its formats registered.
    InitEngine();
    storageIsNative_ = IsNativeStorage(storage);
    // GetConvertStg answers S_OK when the convert mark is set and S_FALSE when it is not, so a
    // plain success test would not do. The flag sends the next save down the native path.
    if (storage && plat::GetConvertStg(storage) == plat::S_OK) convertPending_ = true;
    if (!persistenceEnabled_) return;
    if (!storage) throw plat::COleException(plat::E_INVALIDARG);
    plat::ComPtr<plat::IStorage> held(storage);

    bool loaded = false;
    if (storageIsNative_) {
        loaded = LoadNativeStorage(storage);
    } else {
        loaded = LoadForeignStorage(storage);
        if (!loaded) {
            plat::ComPtr<plat::IStream> stream;
            const uint32_t mode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
            // The control's own stream is tried first, then the OLE 1 one. If neither opens,
            // LoadNativeData still runs with a null block and decides what that means.
            if (plat::Failed(storage->OpenStream(kNativeDataStreamName, mode, stream.Out())) &&
                plat::Failed(storage->OpenStream(kOle1NativeStreamName, mode, stream.Out()))) {
                stream.Reset();
            }
            plat::GlobalBlock block;
            // An empty, oversized or short stream also gives a null block, so LoadNativeData
            // cannot tell these from a missing stream.
            if (stream) block = ReadWholeStream(stream.Get());
            // The stream was opened for exclusive use, so it is let go before the derived
            // control's load runs.
            stream.Reset();
            loaded = LoadNativeData(block);
        }
    }
    // The storage becomes current before the failure test, so it is held even when the load raises
    // an exception.
    storage_ = std::move(held);
    if (!loaded) throw plat::CMemoryException();
}

void CVlControl::SaveToStorage(plat::IStorage* storage, bool sameAsLoad) {
    if (!persistenceEnabled_) return;
    if (!storage) throw plat::COleException(plat::E_INVALIDARG);
    // Kept in a field so that the derived control's save steps can ask which kind of save is
    // running.
    saveSameAsLoad_ = sameAsLoad;

    // A save to another storage holds that storage only for the save.
    std::optional<plat::ComPtr<plat::IStorage>> remembered;
    if (!sameAsLoad) {
        // The optional is filled even when no storage was current, so that the restore then puts
        // null back.
        remembered = std::move(storage_);
        storage_ = plat::ComPtr<plat::IStorage>(storage);
    }
    // Puts the earlier storage back on each way out, exceptions included. With A current and a
    // save to B, storage_ is B while the save steps run and A again afterwards.
    struct Restore {
        CVlControl& control;
        std::optional<plat::ComPtr<plat::IStorage>>& remembered;
        ~Restore() {
            if (remembered) control.storage_ = std::move(*remembered);
        }
    } restore{*this, remembered};

    // For a native save to the same storage the one already held is used; the argument serves only
    // when none is held.
    plat::IStorage* current = storage_ ? storage_.Get() : storage;
    bool saved = false;
    if (storageIsNative_ || convertPending_) {
        saved = SaveNativeStorage(current);
        if (saved) {
            WriteNativeFormatAndUserType(current);
            if (convertPending_) {
                // The mark is cleared only once the data and the format are written. If a step
                // before that fails, convertPending_ stays set and the next save tries the
                // conversion again.
                ThrowIfFailed(plat::SetConvertStg(storage, false));
                convertPending_ = false;
            }
        }
    } else {
        // A null block leaves saved false, which ends in the exception below.
        const plat::GlobalBlock block = GetNativeData();
        if (block) {
            plat::ComPtr<plat::IStream> stream;
            if (plat::Succeeded(storage->OpenStream(kNativeDataStreamName, plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE,
                                                    stream.Out()))) {
                const std::vector<uint8_t> bytes = block.Bytes();
                uint32_t written = 0;
                // The stream takes the block's size, so that a shorter block leaves no stale
                // bytes of an earlier save behind it.
                saved = plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)) &&
                        written == bytes.size() && plat::Succeeded(stream->SetSize(bytes.size()));
            }
        }
    }
    if (!saved) throw plat::CMemoryException();
    // A save to another storage leaves the document modified, as its own storage has not received
    // the changes. OnSaveCompleted clears the flag when the control moves to a new storage.
    if (sameAsLoad) SetModifiedFlag(false);
}

void CVlControl::WriteNativeFormatAndUserType(plat::IStorage* storage) {
    uint32_t format = 0;
    RegisterNativeFormat(&format);
    plat::CLSID clsid{};
    GetNativeClassId(&clsid);
    std::u16string userType;
    // A class without a registered user type still saves: the format goes with no user type.
    const bool hasUserType = plat::Succeeded(plat::OleRegGetUserType(clsid, static_cast<int32_t>(plat::UserClassType::kAppName), userType));
    ThrowIfFailed(plat::WriteFmtUserTypeStg(storage, format, hasUserType ? userType.c_str() : nullptr));
}

plat::HRESULT CVlControl::InitNewStorage(plat::IStorage* storage) {
    if (!storage) throw plat::COleException(plat::E_INVALIDARG);
    // The base only makes the storage current and writes nothing into it.
    SetStorage(storage);
    return plat::S_OK;
}

plat::HRESULT CVlControl::OnSaveCompleted(plat::IStorage* storage) {
    // Null means that the control stays with the storage it has: the modified flag is not touched
    // and no notice is sent.
    if (!storage) return plat::S_OK;
    (void)OnHandsOffStorage();
    SetStorage(storage);
    SetModifiedFlag(false);
    SendAdvise(plat::OBJECTCODE_SAVED);
    return plat::S_OK;
}

plat::HRESULT CVlControl::OnHandsOffStorage() {
    // Until OnSaveCompleted or another load gives a storage, storage_ is null.
    storage_.Reset();
    return plat::S_OK;
}

// --- close, container document, notifications ---

void CVlControl::OnCloseControl(uint32_t /*saveOption*/) {
    // Dropped first, as in the destructor, so that no reference to an active object is left while
    // the items close.
    innerActiveObject_.Reset();
    if (ownClientDoc_) {
        ownClientDoc_->CloseAllItems(plat::OLECLOSE_NOSAVE);
        ownClientDoc_.reset();
    } else if (showsClientDoc_) {
        // The shown document keeps its items (its frames hold them): their servers close.
        CloseRunningItems(true);
    }
    FreeHostNames();
    storage_.Reset();
}

// The control's own document comes first. The shown one is asked for anew at each call and not
// stored, so no stale pointer remains when that document goes.
CVlClientDoc* CVlControl::GetClientDoc() const {
    if (ownClientDoc_) return ownClientDoc_.get();
    return showsClientDoc_ ? GetShownClientDoc() : nullptr;
}

void CVlControl::EnsureClientDoc(plat::IStorage* storage) {
    // An earlier document of the control's own goes first; otherwise GetClientDoc would go on
    // returning it ahead of the shown one.
    ownClientDoc_.reset();
    showsClientDoc_ = GetShownClientDoc() != nullptr;
    if (!showsClientDoc_) {
        ownClientDoc_ = CreateClientDoc();
        if (!ownClientDoc_) throw plat::CMemoryException();
    }
    // One of the two sources is certain to exist here, so the result needs no null test.
    GetClientDoc()->AttachStorage(storage);
}

void CVlControl::CloseRunningItems(bool noSave) {
    CVlClientDoc* document = GetClientDoc();
    if (document == nullptr) return;
    // The count is read again at each turn, so a close that removes items does not run the index
    // past the end.
    for (size_t i = 0; i < document->GetItemCount(); ++i) {
        CVlClientItem* item = document->GetClientItemAt(i);
        if (!item || item->IsBlank() || item->GetItemType() == CVlClientItem::kStaticType) continue;
        // An item runs while it has an object that is open or active.
        if (!item->HasObject() || item->GetItemState() < plat::COleClientItem::kOpenState) continue;
        (void)item->Close(noSave ? plat::OLECLOSE_NOSAVE : plat::OLECLOSE_SAVEIFDIRTY);
    }
}

void CVlControl::NotifyContainer(uint32_t code) {
    // The snapshot goes before the notice is sent, so that a container asking for data in answer
    // does not get the old picture. An unmodified document keeps its snapshot.
    if ((code == plat::OBJECTCODE_SAVEOBJECT || code == plat::OBJECTCODE_DATACHANGED) && IsModified()) FreeSnapshot();
    if (code == plat::OBJECTCODE_RENAMED) {
        plat::IOleAdviseHolder* holder = GetOleAdviseHolder();
        // Without an advise holder or a moniker a rename is passed over silently.
        if (!holder) return;
        if (plat::ComPtr<plat::IMoniker> moniker = GetDocumentMoniker()) (void)holder->SendOnRename(moniker.Get());
        return;
    }
    SendAdvise(code);
}

bool CVlControl::FocusActiveItem() {
    const CVlClientDoc* document = GetClientDoc();
    if (document == nullptr) return false;
    CVlClientItem* item = document->GetUIActiveItem();
    if (!item) return false;
    plat::ComPtr<plat::IOleWindow> window;
    plat::OleWindow handle = 0;
    // The focus moves only when the object answers IOleWindow and names a window that still lives.
    // If not, the result is still true, since it tells whether there is an active item and not
    // whether the focus moved.
    if (item->GetObject() &&
        plat::Succeeded(item->GetObject()->QueryInterface(plat::IID_IOleWindow, reinterpret_cast<void**>(window.Out()))) &&
        window && plat::Succeeded(window->GetWindow(&handle)) && handle && IsWindowAlive(handle)) {
        SetFocusTo(handle);
    }
    return true;
}

}  // namespace vlk
