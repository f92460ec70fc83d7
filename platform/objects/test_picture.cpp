/*
 * Implements one picture object that can act as an embedding, a link, a control, a static picture
 * or a server that refuses to run; the kind given at creation decides which interfaces and verbs
 * it answers. InitNew or Load from a storage comes first and succeeds once; Save needs it. The
 * state drawn lives in contents_, or in heldPicture_ for a static picture loaded from data, and
 * DrawPanel turns it into output both for views and for rendered data. Edits pass through
 * NotifyChanged, which marks the object dirty and tells the data sinks and the view sink.
 * Activation is a conversation with the container's site and frame, without a window of the
 * object's own.
 */
#include "platform/objects/test_picture.h"

#include <array>
#include <utility>

#include "platform/com/ole_registration.h"
#include "platform/gfx/metafile.h"
#include "platform/objects/ole_file_objects.h"
#include "platform/gfx/picture_block.h"
#include "platform/objects/picture_media.h"
#include "platform/objects/static_picture.h"
#include "platform/storage/storage_result.h"
#include "platform/util/ascii_case.h"
#include "platform/util/utf16_string.h"

namespace plat::objects {
namespace {

// Recolour steps through these in order and wraps from the last to the first.
constexpr std::array<gfx::Colour, 4> kColourCycle{gfx::MakeColour(0x3C, 0x78, 0xD2), gfx::MakeColour(0xD2, 0x50, 0x3C),
                                                  gfx::MakeColour(0x3C, 0xA0, 0x50), gfx::MakeColour(0xE6, 0xB4, 0x28)};
constexpr char16_t kObjectName[] = u"Kelto Test Picture";

// tymed is a set of bits, so a request naming several media passes as long as the one made for its
// format is among them. The formats here must agree with EnumFormats and with what Render makes.
bool IsFormatOffered(const FormatEtc& format) {
    return (format.format == CF_METAFILEPICT && (format.tymed & TYMED_MFPICT) != 0) ||
           (format.format == CF_DIB && (format.tymed & TYMED_HGLOBAL) != 0);
}

// Frees what Render made for a notice: the sinks were lent it for the call.
void FreeRendered(const StgMedium& medium) {
    // The two kinds of handle are freed by different calls, and the tymed that Render stored tells
    // which applies.
    if (medium.tymed == TYMED_MFPICT) static_cast<void>(gfx::FreeMetafilePictBlock(medium.hGlobal));
    if (medium.tymed == TYMED_HGLOBAL) static_cast<void>(GlobalFree(medium.hGlobal));
}

}  // namespace

// Attach takes over the new object's first reference instead of adding one. The members are made
// after the object because their maker needs a reference to it; for kinds other than the control
// the maker is ignored and members_ stays null.
ComPtr<CTestPicture> CTestPicture::Create(const CLSID& clsid, PictureKind kind, gfx::Size initialExtent,
                                          const ControlMembersMaker& members) {
    auto picture = ComPtr<CTestPicture>::Attach(new CTestPicture(clsid, kind, initialExtent));
    if (kind == PictureKind::kControl && members) picture->members_ = members(*picture);
    return picture;
}

// Unlike SetExtent this does not need a running object, and it drops an extent out of range
// without a word. An unchanged extent returns before NotifyChanged, so repeated calls neither
// dirty the object nor wake its sinks.
void CTestPicture::TakeNaturalExtent(gfx::Size extent) {
    if (extent.width < 1 || extent.width > kMaxExtent || extent.height < 1 || extent.height > kMaxExtent) return;
    if (contents_.extent == extent) return;
    contents_.extent = extent;
    NotifyChanged();
}

CTestPicture::~CTestPicture() = default;

// Asks for a private interface whose pointer is the CTestPicture itself, so an object of another
// class yields null. The result is borrowed: it lasts as long as the caller keeps its own
// reference.
CTestPicture* CTestPicture::FromUnknown(IUnknown* object) {
    void* out = nullptr;
    if (!object || Failed(object->QueryInterface(IID_KeltoTestPicture, &out))) return nullptr;
    auto* picture = static_cast<CTestPicture*>(out);
    picture->Release();  // the caller holds the object through `object`
    return picture;
}

HRESULT CTestPicture::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The members may answer for an interface before the object does. IUnknown is kept from them
    // because COM compares that pointer to tell whether two interfaces belong to one object.
    if (members_ != nullptr && iid != IID_IUnknown) {
        if (void* found = members_->FindInterface(iid); found != nullptr) {
            *out = found;
            // This path returns before the AddRef below, so the reference that the caller will
            // release has to be counted by FindInterface.
            return S_OK;
        }
    }
    // The class inherits IUnknown through several interfaces, so one of them, IOleObject, is
    // picked to give the same identity pointer every time.
    if (iid == IID_IUnknown || iid == IID_IOleObject) {
        *out = static_cast<IOleObject*>(this);
    } else if (iid == IID_KeltoTestPicture) {
        *out = this;
    } else if (iid == IID_IPersist || iid == IID_IPersistStorage) {
        *out = static_cast<IPersistStorage*>(this);
    } else if (iid == IID_IPersistFile && (kind_ == PictureKind::kEmbedded || kind_ == PictureKind::kRefusing)) {
        *out = static_cast<IPersistFile*>(this);
    } else if (kind_ == PictureKind::kControl && iid == IID_IProvideClassInfo) {
        *out = static_cast<IProvideClassInfo*>(this);
    } else if (kind_ == PictureKind::kControl && iid == IID_IConnectionPointContainer) {
        *out = static_cast<IConnectionPointContainer*>(this);
    } else if (kind_ == PictureKind::kControl && iid == IID_IDispatch) {
        *out = static_cast<IDispatch*>(this);
    } else if (kind_ == PictureKind::kControl && iid == IID_IOleControl) {
        *out = static_cast<IOleControl*>(this);
    } else if (iid == IID_IDataObject) {
        *out = static_cast<IDataObject*>(this);
    } else if (iid == IID_IViewObject || iid == IID_IViewObject2) {
        *out = static_cast<IViewObject2*>(this);
    } else if (iid == IID_IRunnableObject) {
        *out = static_cast<IRunnableObject*>(this);
    } else if (kind_ == PictureKind::kLink && iid == IID_IOleLink) {
        *out = static_cast<IOleLink*>(this);
    } else if (kind_ != PictureKind::kStatic && kind_ != PictureKind::kLink &&
               (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)) {
        *out = static_cast<IOleInPlaceObject*>(this);
    } else if (kind_ != PictureKind::kStatic && kind_ != PictureKind::kLink && iid == IID_IOleInPlaceActiveObject) {
        *out = static_cast<IOleInPlaceActiveObject*>(this);
    }
    // An interface that the kind does not have also ends here: a static picture asked for
    // IOleInPlaceObject matches no branch.
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

uint32_t CTestPicture::AddRef() { return refs_.Add(); }

uint32_t CTestPicture::Release() { return refs_.Release([this] { delete this; }); }

// ---- IOleObject ----

HRESULT CTestPicture::SetClientSite(IOleClientSite* site) {
    site_ = ComPtr<IOleClientSite>(site);
    return S_OK;
}

HRESULT CTestPicture::GetClientSite(IOleClientSite** out) {
    if (!out) return E_POINTER;
    *out = site_.Get();
    if (*out) (*out)->AddRef();
    return S_OK;
}

HRESULT CTestPicture::SetHostNames(const char16_t* application, const char16_t* object) {
    // A string cannot be built from a null pointer, so a missing name is stored as an empty one.
    hostApplication_ = application ? application : u"";
    hostObject_ = object ? object : u"";
    return S_OK;
}

// Closing an object that is not running does nothing and sends no notice. The order matters: save,
// leave the in-place state, hide, and then tell the sinks.
HRESULT CTestPicture::Close(uint32_t saveOption) {
    if (!running_) return S_OK;
    // A failed save stops the close with the object still running, so the edit is not lost. Other
    // save options close without saving.
    if (saveOption == OLECLOSE_SAVEIFDIRTY && dirty_ && site_) {
        if (const HRESULT hr = site_->SaveObject(); Failed(hr)) return hr;
    }
    if (inPlace_) static_cast<void>(InPlaceDeactivate());
    if (open_ && site_) static_cast<void>(site_->OnShowWindow(false));
    open_ = false;
    // Cleared before the notice, so that a sink which calls Close again returns at the first test.
    running_ = false;
    static_cast<void>(adviseHolder_->SendOnClose());
    return S_OK;
}

HRESULT CTestPicture::SetMoniker(uint32_t, IMoniker*) { return E_NOTIMPL; }
HRESULT CTestPicture::GetMoniker(uint32_t, uint32_t, IMoniker**) { return E_NOTIMPL; }
HRESULT CTestPicture::InitFromData(IDataObject*, bool, uint32_t) { return E_NOTIMPL; }
HRESULT CTestPicture::GetClipboardData(uint32_t, IDataObject** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT CTestPicture::DoVerb(int32_t verb, const OleMessage*, IOleClientSite* site, int32_t, OleWindow parent,
                             const gfx::Rect* position) {
    // Recorded before any test, so a verb that is then refused shows up here too.
    lastVerb_ = verb;
    verbParent_ = parent;
    if (kind_ == PictureKind::kStatic) return OLEOBJ_E_NOVERBS;
    if (site) site_ = ComPtr<IOleClientSite>(site);
    // Handled ahead of Run: hiding must not start an object that is not running. An object active
    // in place only leaves that state; otherwise the open window is reported as hidden.
    if (verb == OLEIVERB_HIDE) {
        if (inPlace_) return InPlaceDeactivate();
        if (open_ && site_) static_cast<void>(site_->OnShowWindow(false));
        open_ = false;
        return S_OK;
    }
    if (const HRESULT hr = Run(); Failed(hr)) return hr;
    if (position) position_ = *position;
    // Opening is only a state and two notices to the site: no window is made. Without a site the
    // object still counts as open.
    const auto openOwnWindow = [this] {
        open_ = true;
        if (site_) {
            static_cast<void>(site_->ShowObject());
            static_cast<void>(site_->OnShowWindow(true));
        }
        return S_OK;
    };
    switch (verb) {
        // Verb 1 is the "Recolour" that EnumVerbs lists; its "Edit" is verb 0, OLEIVERB_PRIMARY.
        case 1:
            Recolour();
            return S_OK;
        case OLEIVERB_OPEN:
            return openOwnWindow();
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_UIACTIVATE:
            if (kind_ == PictureKind::kLink) return E_FAIL;
            return ActivateInPlace(site_.Get(), verb == OLEIVERB_UIACTIVATE);
        // In-place activation is tried first, and the object opens separately when that fails, for
        // instance because the site has no IOleInPlaceSite. A link goes straight to its own
        // window.
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
            if (kind_ != PictureKind::kLink && Succeeded(ActivateInPlace(site_.Get(), true))) return S_OK;
            return openOwnWindow();
        default:
            // Verb 2 gives OLEOBJ_S_INVALIDVERB, which is a success code, while an unlisted
            // negative verb is an error. Run has succeeded by then, so the object is left running
            // either way.
            return verb > 1 ? OLEOBJ_S_INVALIDVERB : E_INVALIDARG;
    }
}

HRESULT CTestPicture::EnumVerbs(std::vector<std::pair<int32_t, std::u16string>>* out) {
    if (!out) return E_POINTER;
    if (kind_ == PictureKind::kStatic) return OLEOBJ_E_NOVERBS;
    *out = {{0, u"Edit"}, {1, u"Recolour"}};
    return S_OK;
}

HRESULT CTestPicture::Update() {
    if (kind_ == PictureKind::kRefusing) return CO_E_SERVER_EXEC_FAILURE;
    // A link takes its source's picture again; a source that cannot be read leaves the last one.
    if (kind_ == PictureKind::kLink && !contents_.name.empty() && TakePictureOfFile(contents_.name.c_str())) {
        // The class is learnt before the notice, so a sink that asks for the user class during it
        // gets the current answer.
        LearnSourceClass();
        NotifyChanged();
    }
    return S_OK;
}

HRESULT CTestPicture::IsUpToDate() { return S_OK; }

HRESULT CTestPicture::GetUserClassID(CLSID* out) {
    if (!out) return E_POINTER;
    *out = UserClass();
    return S_OK;
}

HRESULT CTestPicture::GetUserType(uint32_t form, std::u16string* out) {
    if (!out) return E_POINTER;
    // Goes by UserClass, so a link whose source class is known is described by the type name of
    // its source.
    return OleRegGetUserType(UserClass(), static_cast<int32_t>(form), *out);
}

// A link speaks for its source's class once that is known; until then, and for the other kinds,
// the object's own class is used.
CLSID CTestPicture::UserClass() const { return kind_ == PictureKind::kLink && sourceClass_ != GUID_NULL ? sourceClass_ : clsid_; }

// When the class of the file cannot be found, the earlier sourceClass_ stays. A caller that
// changes the name must therefore clear it first, as SetSourceDisplayName does.
void CTestPicture::LearnSourceClass() {
    CLSID source{};
    if (kind_ == PictureKind::kLink && !contents_.name.empty() && Succeeded(GetClassFile(contents_.name.c_str(), &source))) {
        sourceClass_ = source;
    }
}

HRESULT CTestPicture::SetExtent(uint32_t aspect, const gfx::Size* size) {
    if (!size) return E_INVALIDARG;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    // Tested ahead of running_, because Run refuses a static picture: OLE_E_NOTRUNNING would ask
    // the caller for something that cannot be done.
    if (kind_ == PictureKind::kStatic) return OLE_E_STATIC;
    if (!running_) return OLE_E_NOTRUNNING;
    if (size->width < 1 || size->width > kMaxExtent || size->height < 1 || size->height > kMaxExtent) return E_INVALIDARG;
    // Setting the extent it already has succeeds without dirtying the object or telling a sink.
    if (contents_.extent == *size) return S_OK;
    contents_.extent = *size;
    NotifyChanged();
    return S_OK;
}

// Forwards to the IViewObject2 overload, with -1 for the whole object, so both interfaces give the
// same extent.
HRESULT CTestPicture::GetExtent(uint32_t aspect, gfx::Size* size) { return GetExtent(aspect, -1, size); }

HRESULT CTestPicture::Advise(IAdviseSink* sink, uint32_t* connection) { return adviseHolder_->Advise(sink, connection); }

HRESULT CTestPicture::Unadvise(uint32_t connection) { return adviseHolder_->Unadvise(connection); }

HRESULT CTestPicture::GetMiscStatus(uint32_t aspect, uint32_t* status) {
    if (!status) return E_POINTER;
    *status = 0;
    // A link answers for itself: the registry would give its source's class's status.
    if (kind_ == PictureKind::kLink) return OleRegGetMiscStatus(clsid_, aspect, *status);
    // Tells the caller to look the status up in the registry under the object's class.
    return OLE_S_USEREG;
}

HRESULT CTestPicture::SetColorScheme(const void*) { return E_NOTIMPL; }

// ---- IPersistStorage ----

HRESULT CTestPicture::GetClassID(CLSID* out) {
    // This class is the one that can load the stored data again, so a link gives its own here and
    // not its source's, unlike GetUserClassID.
    if (!out) return E_POINTER;
    *out = clsid_;
    return S_OK;
}

// Both answers are success codes, so callers must compare with S_OK and not use Succeeded.
HRESULT CTestPicture::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

// Nothing is written here: the storage is only kept, and dirty_ starts true because the new
// object's data is not in it yet.
HRESULT CTestPicture::InitNew(IStorage* storage) {
    if (!storage) return E_INVALIDARG;
    if (initialised_) return E_UNEXPECTED;
    if (kind_ == PictureKind::kLink) contents_.name = u"C:\\Pictures\\linked.ktp";
    storage_ = ComPtr<IStorage>(storage);
    initialised_ = true;
    dirty_ = true;
    return S_OK;
}

// Data is read into locals first and the members change after the reads have succeeded. An object
// whose load failed is thus still uninitialised and can be given another storage.
HRESULT CTestPicture::Load(IStorage* storage) {
    if (!storage) return E_INVALIDARG;
    if (initialised_) return E_UNEXPECTED;
    if (kind_ == PictureKind::kStatic) {
        // A static picture made from data keeps that picture.
        StaticPicture held;
        const HRESULT hr = ReadStaticPicture(storage, &held);
        // S_FALSE is no failure: the stream bears another mark, and the object is then loaded
        // through ReadPictureContents below.
        if (Failed(hr)) return hr;
        if (hr == S_OK) {
            // The bits are turned into a picture before anything is kept, so bits that cannot be
            // drawn fail the load and not a later Draw.
            std::shared_ptr<const gfx::Picture> picture = gfx::PictureOfBlock(held.bits);
            if (!picture) return STG_E_DOCFILECORRUPT;
            contents_.extent = held.extent;
            heldPicture_ = std::move(picture);
            // Kept beside the parsed picture so that Save can write the bits back as they came.
            held_ = std::move(held);
            storage_ = ComPtr<IStorage>(storage);
            initialised_ = true;
            dirty_ = false;
            return S_OK;
        }
    }
    PictureContents read;
    if (const HRESULT hr = ReadPictureContents(storage, &read); Failed(hr)) return hr;
    contents_ = std::move(read);
    if (members_ != nullptr) members_->Load(*storage);
    // Needs contents_.name, so it has to follow the assignment of contents_.
    LearnSourceClass();
    storage_ = ComPtr<IStorage>(storage);
    initialised_ = true;
    dirty_ = false;
    return S_OK;
}

HRESULT CTestPicture::Save(IStorage* storage, bool sameAsLoad) {
    // A null storage means the current one, and only with sameAsLoad. After HandsOffStorage there
    // is none, so such a save gives E_UNEXPECTED until SaveCompleted supplies a storage.
    IStorage* target = storage ? storage : (sameAsLoad ? storage_.Get() : nullptr);
    if (!target || !initialised_) return E_UNEXPECTED;
    // A picture made from data goes back in its own format; contents_ holds just its extent.
    if (held_) return WriteStaticPicture(target, *held_);
    if (const HRESULT hr = WritePictureContents(target, contents_); Failed(hr)) return hr;
    // dirty_ is still set after a successful save: the container may yet fail to commit, and
    // SaveCompleted is what clears it.
    return members_ != nullptr ? members_->Save(*target) : S_OK;
}

HRESULT CTestPicture::SaveCompleted(IStorage* storage) {
    // Null means that the storage in use stays; another one replaces it, as after a save to a new
    // place.
    if (storage) storage_ = ComPtr<IStorage>(storage);
    dirty_ = false;
    static_cast<void>(adviseHolder_->SendOnSave());
    return S_OK;
}

HRESULT CTestPicture::HandsOffStorage() {
    // The container needs every reference to its storage gone before it can move or replace it.
    // The object can still draw, since its contents are in memory.
    storage_.Reset();
    return S_OK;
}

// ---- IDataObject ----

HRESULT CTestPicture::Render(const FormatEtc& format, StgMedium* medium) const {
    // Records the calls of DrawPanel over the object's extent, so the data given out shows the
    // same picture as a view.
    const std::shared_ptr<const gfx::Picture> picture =
        RecordPicture(contents_.extent, [this](gfx::Device& device, const gfx::Rect& bounds) { return DrawPanel(device, bounds); });
    if (!picture) return E_FAIL;
    // Whatever is not a metafile picture is made as a DIB, so the format must have passed
    // QueryGetData. GetData and DAdvise check it, and NotifyChanged uses formats that DAdvise
    // accepted.
    if (format.format == CF_METAFILEPICT) {
        medium->hGlobal = MakeMetafilePict(picture, contents_.extent);
        medium->tymed = TYMED_MFPICT;
    } else {
        medium->hGlobal = MakeDib(*picture, PixelSizeOfExtent(contents_.extent));
        medium->tymed = TYMED_HGLOBAL;
    }
    // The medium is emptied again, so its tymed does not promise a handle that was not made.
    if (medium->hGlobal == 0) {
        *medium = StgMedium{};
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// The medium is emptied before the format is tested, so a refused request leaves nothing in it to
// release.
HRESULT CTestPicture::GetData(const FormatEtc& format, StgMedium* medium) {
    if (!medium) return E_INVALIDARG;
    *medium = StgMedium{};
    if (const HRESULT hr = QueryGetData(format); Failed(hr)) return hr;
    return Render(format, medium);
}

HRESULT CTestPicture::GetDataHere(const FormatEtc&, StgMedium*) { return DV_E_FORMATETC; }

// The tests run from format to medium and the first mismatch names the error: CF_DIB asked for as
// TYMED_MFPICT passes the first three and ends as DV_E_TYMED.
HRESULT CTestPicture::QueryGetData(const FormatEtc& format) {
    // The picture is rendered for the screen only.
    if ((format.format != CF_METAFILEPICT && format.format != CF_DIB) || format.targetDevice) return DV_E_FORMATETC;
    if (format.aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (format.index != -1) return DV_E_LINDEX;
    return IsFormatOffered(format) ? S_OK : DV_E_TYMED;
}

// A container picks from this list, so each entry must be one that QueryGetData accepts.
HRESULT CTestPicture::EnumFormats(std::vector<FormatEtc>* out) {
    if (!out) return E_POINTER;
    *out = {{CF_METAFILEPICT, DVASPECT_CONTENT, -1, TYMED_MFPICT}, {CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}};
    return S_OK;
}

HRESULT CTestPicture::SetData(const FormatEtc&, StgMedium*, bool) { return E_NOTIMPL; }

HRESULT CTestPicture::DAdvise(const FormatEtc& format, uint32_t advf, IAdviseSink* sink, uint32_t* connection) {
    if (!connection) return E_INVALIDARG;
    *connection = 0;
    if (!sink) return E_INVALIDARG;
    // Checked once here, because NotifyChanged renders the stored format without testing it again.
    if (const HRESULT hr = QueryGetData(format); Failed(hr)) return hr;
    // Counting up, instead of taking a free number, keeps a stale connection from naming a newer
    // advise.
    const uint32_t made = ++lastDataAdvise_;
    dataAdvises_.emplace(made, DataAdvise{format, advf, ComPtr<IAdviseSink>(sink)});
    *connection = made;
    if ((advf & ADVF_PRIMEFIRST) != 0) {
        StgMedium medium;
        // With ADVF_NODATA the sink is told with the medium empty; otherwise a failed render skips
        // this first notice, and the connection stands all the same.
        if ((advf & ADVF_NODATA) != 0 || Succeeded(Render(format, &medium))) sink->OnDataChange(format, medium);
        FreeRendered(medium);
    }
    return S_OK;
}

HRESULT CTestPicture::DUnadvise(uint32_t connection) {
    // erase gives the number of entries removed, so 0 means the connection was unknown or already
    // ended.
    return dataAdvises_.erase(connection) == 1 ? S_OK : OLE_E_NOCONNECTION;
}

// ---- IViewObject2 ----

bool CTestPicture::DrawPanel(gfx::Device& device, const gfx::Rect& bounds) const {
    const int64_t width = bounds.Width();
    const int64_t height = bounds.Height();
    // The inset leaves a quarter on each side: bounds of 400 by 200 at the origin give 100 to 300
    // across and 50 to 150 down. Division rounds down, so bounds of 3 by 3 have no border and the
    // inset covers them whole.
    const gfx::Rect inset{static_cast<int32_t>(bounds.left + width / 4), static_cast<int32_t>(bounds.top + height / 4),
                          static_cast<int32_t>(bounds.right - width / 4), static_cast<int32_t>(bounds.bottom - height / 4)};
    // A held picture comes before the members' drawing, and that before the plain panel; the first
    // that applies draws alone.
    if (heldPicture_) return device.DrawPicture(bounds, *heldPicture_);
    if (members_ != nullptr && members_->DrawsPicture()) return members_->Draw(device, bounds);
    if (!device.FillRect(bounds, contents_.colour)) return false;
    // An inset without area has nothing to fill and counts as drawn.
    return inset.Width() <= 0 || inset.Height() <= 0 || device.FillRect(inset, gfx::kWhite);
}

HRESULT CTestPicture::Draw(uint32_t aspect, int32_t, gfx::Device& device, const gfx::Rect& bounds) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (bounds.Width() <= 0 || bounds.Height() <= 0) return E_INVALIDARG;
    return DrawPanel(device, bounds) ? S_OK : VIEW_E_DRAW;
}

// There is one view sink: a new one replaces the last, and null ends the connection and clears its
// aspects and flags.
HRESULT CTestPicture::SetAdvise(uint32_t aspects, uint32_t advf, IAdviseSink* sink) {
    viewSink_ = ComPtr<IAdviseSink>(sink);
    viewAspects_ = sink ? aspects : 0;
    viewAdvf_ = sink ? advf : 0;
    return S_OK;
}

HRESULT CTestPicture::GetAdvise(uint32_t* aspects, uint32_t* advf, IAdviseSink** sink) {
    // Each result is optional, and a sink handed out carries a reference that the caller must
    // release.
    if (aspects) *aspects = viewAspects_;
    if (advf) *advf = viewAdvf_;
    if (sink) {
        *sink = viewSink_.Get();
        if (*sink) (*sink)->AddRef();
    }
    return S_OK;
}

HRESULT CTestPicture::GetExtent(uint32_t aspect, int32_t, gfx::Size* size) {
    if (!size) return E_INVALIDARG;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *size = contents_.extent;
    return S_OK;
}

// ---- in-place activation ----

HRESULT CTestPicture::ActivateInPlace(IOleClientSite* site, bool withUserInterface) {
    // Activation has two stages. The first, in place, is skipped when already done, so a later
    // call can add the user interface to an object that is active without it.
    if (!inPlace_) {
        const auto inPlaceSite = QueryInterfaceOrNull<IOleInPlaceSite>(site, IID_IOleInPlaceSite);
        if (!inPlaceSite) return E_NOINTERFACE;
        // A site refuses with S_FALSE, which is a success code, so the answer is compared with
        // S_OK.
        if (inPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
        if (const HRESULT hr = inPlaceSite->OnInPlaceActivate(); Failed(hr)) return hr;
        OleWindow parent = 0;
        // Falls back on the window that came with the last DoVerb when the site gives none.
        if (Failed(inPlaceSite->GetWindow(&parent)) || parent == 0) parent = verbParent_;
        IOleInPlaceFrame* frame = nullptr;
        IOleInPlaceUIWindow* document = nullptr;
        OleInPlaceFrameInfo info;
        info.cb = sizeof(OleInPlaceFrameInfo);
        gfx::Rect position;
        gfx::Rect clip;
        if (const HRESULT hr = inPlaceSite->GetWindowContext(&frame, &document, &position, &clip, &info); Failed(hr)) {
            // The site was already told of the activation, so it is told of the end too; otherwise
            // it would go on counting the object as active. No member has been set yet.
            static_cast<void>(inPlaceSite->OnInPlaceDeactivate());
            return hr;
        }
        // GetWindowContext hands over references with both pointers, so Attach takes them without
        // adding another.
        frame_ = ComPtr<IOleInPlaceFrame>::Attach(frame);
        document_ = ComPtr<IOleInPlaceUIWindow>::Attach(document);
        inPlaceSite_ = inPlaceSite;
        parent_ = parent;
        position_ = position;
        clip_ = clip;
        // Set once all the members of the in-place state are filled, since the other methods rely
        // on them when it is true.
        inPlace_ = true;
    }
    if (!withUserInterface || uiActive_) return S_OK;
    if (const HRESULT hr = inPlaceSite_->OnUIActivate(); Failed(hr)) return hr;
    uiActive_ = true;
    auto* active = static_cast<IOleInPlaceActiveObject*>(this);
    if (frame_) {
        static_cast<void>(frame_->SetActiveObject(active, kObjectName));
        // Null says that the object wants no border space for tools, so the frame can keep its own
        // in place.
        static_cast<void>(frame_->SetBorderSpace(nullptr));
    }
    if (document_) static_cast<void>(document_->SetActiveObject(active, kObjectName));
    return S_OK;
}

HRESULT CTestPicture::GetWindow(OleWindow* out) {
    // The object has no window even while active in place, so the call fails and the result is
    // zeroed for callers that ignore that.
    if (out) *out = 0;
    return E_FAIL;
}

HRESULT CTestPicture::ContextSensitiveHelp(bool) { return S_OK; }

HRESULT CTestPicture::UIDeactivate() {
    if (!uiActive_) return S_OK;
    // Cleared ahead of the calls out, so a container that deactivates again from one of them does
    // not repeat the notices. The document, the frame and the site are told in the reverse order
    // of activation.
    uiActive_ = false;
    if (document_) static_cast<void>(document_->SetActiveObject(nullptr, nullptr));
    if (frame_) static_cast<void>(frame_->SetActiveObject(nullptr, nullptr));
    if (inPlaceSite_) static_cast<void>(inPlaceSite_->OnUIDeactivate(false));
    return S_OK;
}

HRESULT CTestPicture::InPlaceDeactivate() {
    if (!inPlace_) return S_OK;
    // The user interface goes first, because UIDeactivate still needs the frame, the document and
    // the site that are let go below.
    static_cast<void>(UIDeactivate());
    inPlace_ = false;
    // The site is held until its notice returns: the container may let the object go in it.
    const ComPtr<IOleInPlaceSite> site = std::exchange(inPlaceSite_, nullptr);
    frame_.Reset();
    document_.Reset();
    parent_ = 0;
    // The in-place state is already cleared, so a container that calls back during this notice
    // finds the object inactive.
    if (site) static_cast<void>(site->OnInPlaceDeactivate());
    return S_OK;
}

HRESULT CTestPicture::SetObjectRects(const gfx::Rect* position, const gfx::Rect* clip) {
    if (!position || !clip) return E_INVALIDARG;
    if (!inPlace_) return OLE_E_NOT_INPLACEACTIVE;
    // Only recorded, there being no window to move.
    position_ = *position;
    clip_ = *clip;
    return S_OK;
}

HRESULT CTestPicture::ReactivateAndUndo() { return E_NOTIMPL; }

// S_FALSE says that the key was not used, so the container goes on to handle it.
HRESULT CTestPicture::TranslateAccelerator(const OleMessage*) { return S_FALSE; }
HRESULT CTestPicture::OnFrameWindowActivate(bool) { return S_OK; }
HRESULT CTestPicture::OnDocWindowActivate(bool) { return S_OK; }
HRESULT CTestPicture::ResizeBorder(const gfx::Rect*, IOleInPlaceUIWindow*, bool) { return S_OK; }
HRESULT CTestPicture::EnableModeless(bool) { return S_OK; }

// ---- running, links, edits ----

HRESULT CTestPicture::Run() {
    // This kind acts as a server that cannot be started; DoVerb passes the code on, so its verbs
    // fail with it, apart from hiding.
    if (kind_ == PictureKind::kRefusing) return CO_E_SERVER_EXEC_FAILURE;
    if (kind_ == PictureKind::kStatic) return OLE_E_STATIC;
    running_ = true;
    return S_OK;
}

// A source that cannot be read is still accepted: the name changes and the last picture stays. The
// sinks are told in both cases.
HRESULT CTestPicture::SetSourceDisplayName(const char16_t* name) {
    if (!name) return E_INVALIDARG;
    std::u16string source(name);
    if (source.size() > kMaxNameUnits) return E_INVALIDARG;
    static_cast<void>(TakePictureOfFile(name));
    contents_.name = std::move(source);
    // Cleared first because LearnSourceClass leaves the value alone on failure; the new name would
    // otherwise keep the old source's class.
    sourceClass_ = GUID_NULL;
    LearnSourceClass();
    NotifyChanged();
    return S_OK;
}

// Reads into a local, so a failure changes nothing. The name in the file is not taken over:
// contents_.name is the link's path to its source and must survive an update.
bool CTestPicture::TakePictureOfFile(const char16_t* path) {
    PictureContents read;
    if (Failed(ReadPictureFile(Utf16ToUtf8(path), &read))) return false;
    contents_.extent = read.extent;
    contents_.colour = read.colour;
    contents_.edits = read.edits;
    return true;
}

// ---- the control kind ----

HRESULT CTestPicture::GetClassInfo(ITypeInfo** out) {
    if (!out) return E_POINTER;
    // The events are described by hand, with the ids that the object uses when it fires them, so
    // that a container can find each event's name and parameters.
    const auto events = CFixedTypeInfo::Create(IID_KeltoTestControlEvents,
                                               {{kClickedEventId, {u"Clicked", u"x", u"y"}}, {kChangedEventId, {u"Changed"}}},
                                               {});
    const auto plain = CFixedTypeInfo::Create(GUID_NULL, {}, {});
    // The class lists two interfaces: an empty default one, and the events marked as the default
    // source, the flags by which a container finds the events to connect to. The caller gets its
    // own reference, as the local one ends on return.
    const auto type = CFixedTypeInfo::Create(
        clsid_, {},
        {{IMPLTYPEFLAG_FDEFAULT, ComPtr<ITypeInfo>(plain.Get())},
         {IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE, ComPtr<ITypeInfo>(events.Get())}});
    *out = type.Get();
    (*out)->AddRef();
    return S_OK;
}

HRESULT CTestPicture::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Two connection points exist, one for the control's own events and one for property notices.
    CConnectionPoint* point = iid == IID_KeltoTestControlEvents ? eventPoint_.Get()
                              : iid == IID_IPropertyNotifySink    ? propertyPoint_.Get()
                                                                  : nullptr;
    if (!point) return CONNECT_E_NOCONNECTION;
    point->AddRef();
    *out = point;
    return S_OK;
}

HRESULT CTestPicture::GetTypeInfoCount(uint32_t* count) {
    // A count of 0 says that there is no type information here; callers find the members by name
    // through GetIDsOfNames.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CTestPicture::GetTypeInfo(uint32_t, uint32_t, ITypeInfo** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT CTestPicture::GetIDsOfNames(std::span<const char16_t* const> names, uint32_t, std::span<int32_t> ids) {
    if (ids.size() < names.size()) return E_INVALIDARG;
    if (members_ != nullptr) return members_->GetIDsOfNames(names, ids);
    HRESULT hr = S_OK;
    // Goes through all the names even after a miss: "colour" and "Size" give kColourPropertyId and
    // DISPID_UNKNOWN, and the call returns DISP_E_UNKNOWNNAME. A null name counts as unknown.
    for (size_t i = 0; i < names.size(); ++i) {
        const bool colour = names[i] != nullptr && EqualsNoCaseAscii(std::u16string_view(names[i]), std::u16string_view(u"Colour"));
        ids[i] = colour ? kColourPropertyId : DISPID_UNKNOWN;
        if (!colour) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT CTestPicture::OnAmbientPropertyChange(int32_t dispid) {
    ambientChanges_.push_back(dispid);
    return S_OK;
}

HRESULT CTestPicture::Invoke(int32_t id, uint32_t, uint16_t flags, std::span<const Variant> arguments, Variant* result) {
    // Members, when present, answer all calls, so the Colour property below exists only for a
    // control without them.
    if (members_ != nullptr) return members_->Invoke(id, flags, arguments, result);
    // flags is a set of bits, so a call that asks for a method or a property get together passes.
    // Setting the colour this way is refused.
    if (id != kColourPropertyId || (flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
    if (result) *result = Variant{VT_I4, static_cast<int32_t>(contents_.colour), {}, {}};
    return S_OK;
}

void CTestPicture::FireClicked(int32_t x, int32_t y) {
    // IDispatch takes its arguments last first: a click at x 3, y 7 is sent as 7, 3.
    const Variant arguments[] = {Variant{VT_I4, y, {}, {}}, Variant{VT_I4, x, {}, {}}};
    eventPoint_->ForEachSink([&](IUnknown& sink) {
        static_cast<void>(static_cast<IDispatch&>(sink).Invoke(kClickedEventId, 0, DISPATCH_METHOD, arguments, nullptr));
    });
}

bool CTestPicture::ChangeColourProperty(gfx::Colour colour) {
    bool allowed = true;
    propertyPoint_->ForEachSink([&](IUnknown& sink) {
        // OnRequestEdit refuses with S_FALSE, hence the comparison with S_OK. After the first
        // refusal the remaining sinks are not asked.
        allowed = allowed && static_cast<IPropertyNotifySink&>(sink).OnRequestEdit(kColourPropertyId) == S_OK;
    });
    if (!allowed) return false;
    contents_.colour = colour;
    // The colour is already changed when the sinks hear of it, so one that reads the property back
    // gets the new value. The property sinks come after the data and view sinks.
    NotifyChanged();
    propertyPoint_->ForEachSink(
        [&](IUnknown& sink) { static_cast<void>(static_cast<IPropertyNotifySink&>(sink).OnChanged(kColourPropertyId)); });
    return true;
}

// ---- IPersistFile ----

HRESULT CTestPicture::Load(const char16_t* path, uint32_t) {
    if (!path) return E_INVALIDARG;
    // Unlike the load from a storage, this needs an object that is already initialised: the file
    // supplies its content, not its storage.
    if (!initialised_) return E_UNEXPECTED;
    PictureContents read;
    if (const HRESULT hr = ReadPictureFile(Utf16ToUtf8(path), &read); Failed(hr)) return hr;
    read.name.clear();
    contents_ = std::move(read);
    // The picture came from a file, so the object's storage does not hold it until the next save.
    dirty_ = true;
    return S_OK;
}

HRESULT CTestPicture::Save(const char16_t*, bool) { return E_NOTIMPL; }
HRESULT CTestPicture::SaveCompleted(const char16_t*) { return S_OK; }
HRESULT CTestPicture::GetCurFile(std::u16string* out) {
    // The object keeps no path of the file it was loaded from, so there is no name to give.
    if (out) out->clear();
    return S_FALSE;
}

HRESULT CTestPicture::GetSourceDisplayName(std::u16string* out) {
    if (!out) return E_POINTER;
    *out = contents_.name;
    return S_OK;
}

void CTestPicture::Recolour() {
    // Stays 0 when the present colour is not in the cycle, so such a picture takes the first
    // colour. From the fourth, (3 + 1) % 4 leads back to the first as well.
    size_t next = 0;
    for (size_t i = 0; i < kColourCycle.size(); ++i) {
        if (kColourCycle[i] == contents_.colour) next = (i + 1) % kColourCycle.size();
    }
    contents_.colour = kColourCycle[next];
    ++contents_.edits;
    NotifyChanged();
}

void CTestPicture::TellMembersEdited() {
    NotifyChanged();
    // The local pointer keeps the site alive during SaveObject, even if the container replaces the
    // object's site in that call.
    if (const ComPtr<IOleClientSite> site = site_) static_cast<void>(site->SaveObject());
}

void CTestPicture::NotifyChanged() {
    dirty_ = true;
    // The advises as they stand, each with a reference: a sink may unadvise while told.
    std::vector<DataAdvise> advises;
    // Since the loop runs over copies, a sink removed by another during the round is still told
    // this once.
    for (const auto& [connection, advise] : dataAdvises_) advises.push_back(advise);
    for (const DataAdvise& advise : advises) {
        StgMedium medium;
        // A format that cannot be rendered now skips its own sink; the rest are still told.
        if ((advise.advf & ADVF_NODATA) == 0 && Failed(Render(advise.format, &medium))) continue;
        advise.sink->OnDataChange(advise.format, medium);
        // The handle is freed as soon as the sink returns, so a sink that wants the data must copy
        // it during the call.
        FreeRendered(medium);
    }
    TellViewChanged();
}

void CTestPicture::TellViewChanged() {
    // Held through a local pointer because the sink may call SetAdvise from the notice and so
    // release viewSink_. A sink that did not ask for the content aspect is not told.
    if (const ComPtr<IAdviseSink> view = viewSink_; view && (viewAspects_ & DVASPECT_CONTENT) != 0) {
        view->OnViewChange(DVASPECT_CONTENT, -1);
    }
}

}  // namespace plat::objects
