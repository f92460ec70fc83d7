// The client item's conversions: to an icon, to a static picture, to another class, to another
// link source; and the object descriptor of its object.
#include <string>

#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/olebase/ole_query.h"
#include "control/core/olebase/presentation_formats.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/base/exceptions.h"
#include "platform/com/ole_registration.h"
#include "platform/objects/ole_file_objects.h"
#include "platform/objects/ole_persistence.h"
#include "platform/storage/storage_class.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {
// Leaves object_ untouched when the storage is null or OleLoad fails. It does not set storage_, so
// callers that switch storages assign that themselves.
bool CVlClientItem::LoadObjectFrom(plat::IStorage* storage, bool withSite) {
    plat::IOleObject* loaded = nullptr;
    if (storage == nullptr || plat::Failed(plat::OleLoad(storage, plat::IID_IOleObject, withSite ? GetClientSite() : nullptr,
                                                          reinterpret_cast<void**>(&loaded)))) {
        return false;
    }
    // OleLoad returns a reference already counted for the caller. Attach takes it over without
    // adding another.
    object_ = plat::ComPtr<plat::IOleObject>::Attach(loaded);
    return FinishCreate(plat::S_OK);
}

// Installs the new picture first and asks UpdateExtentFromPresentation whether it is usable. The
// old format and medium are held until then, so a refusal can put both back. Returns 1 on success
// and 0 otherwise.
int32_t CVlClientItem::ConvertToIcon(const plat::StgMedium* iconPicture) {
    if (iconPicture == nullptr || iconPicture->tymed != plat::TYMED_MFPICT) return 0;
    const plat::FormatEtc oldFormat = presentationFormat_;
    plat::StgMedium oldMedium = presentation_;
    presentationFormat_ = MetafilePictureFormat(plat::DVASPECT_ICON);
    presentation_ = *iconPicture;
    // The copy above is shallow, so both media name the same metafile handle. With no release
    // object set, ReleaseStgMedium on presentation_ frees the handle itself.
    presentation_.releaseObject = nullptr;
    if (!UpdateExtentFromPresentation(true)) {
        plat::ReleaseStgMedium(&presentation_);
        presentationFormat_ = oldFormat;
        presentation_ = oldMedium;
        return 0;
    }
    drawAspect_ = plat::DVASPECT_ICON;
    if (dataObject_ && dataConnection_ != 0) static_cast<void>(dataObject_->DUnadvise(dataConnection_));
    dataConnection_ = 0;
    // Freed only now, because the failure path above still needed the old picture.
    plat::ReleaseStgMedium(&oldMedium);
    return 1;
}

// Returns 1 when the content picture was fetched, 2 when the fetch failed but the object is
// running, and 0 when nothing could be converted.
int32_t CVlClientItem::ConvertToContent() {
    plat::CLSID clsid{};
    if (!object_ || plat::Failed(object_->GetUserClassID(&clsid)) || clsid == plat::GUID_NULL) return 0;
    const plat::FormatEtc oldFormat = presentationFormat_;
    const uint32_t oldAspect = drawAspect_;
    presentationFormat_ = CPresentationFormats().ChooseFormat(clsid);
    presentationFormat_.aspect = plat::DVASPECT_CONTENT;
    drawAspect_ = plat::DVASPECT_CONTENT;
    // A failed fetch leaves the picture shown so far in place.
    if (plat::Succeeded(UpdatePresentation(true, true, plat::OLECLOSE_NOSAVE))) return 1;
    // For a running object the new format and content aspect stay set, and so does the data
    // connection. Only an object that is not running is rolled back below.
    if (plat::OleIsRunning(object_.Get())) return 2;
    if (dataObject_ && dataConnection_ != 0) static_cast<void>(dataObject_->DUnadvise(dataConnection_));
    dataConnection_ = 0;
    presentationFormat_ = oldFormat;
    drawAspect_ = oldAspect;
    // The format and aspect are restored first, so that the cache is dropped and the extent worked
    // out again under the old settings.
    ReleaseDrawCache();
    static_cast<void>(UpdateExtentFromPresentation(true));
    return 0;
}

// Ends with no object but with a storage, whichever state it starts from. An item that already has
// a storage and no object keeps that storage.
int32_t CVlClientItem::ConvertToStatic() {
    if (object_) {
        // The new storage is obtained before the object is released, so a failure here returns
        // with the object still held.
        plat::ComPtr<plat::IStorage> fresh = CreateItemStorage();
        if (!fresh) return 0;
        ReleaseObject(plat::OLECLOSE_NOSAVE);
        storage_ = fresh;
    } else if (!storage_) {
        if (itemNumber_ == 0) SetItemNumber(NewItemNumber());
        storage_ = CreateItemStorage();
        if (!storage_) return 0;
    }
    itemType_ = kStaticType;
    SetItemState(kLoadedState);
    return 1;
}

// Converts in place: the same storage is restamped with the new class and loaded again. A memory
// copy taken beforehand is the way back if loading or fetching the picture fails.
int32_t CVlClientItem::ConvertClass(const plat::CLSID& clsid) {
    if (!object_ || clsid == plat::GUID_NULL) return 0;
    // The object's state is saved before the copy is taken, so that the way back keeps every
    // edit (a copy of what was last committed would lose them, or hold nothing at all).
    try {
        CommitItemStorage();
    } catch (const plat::CException&) {
        return 0;
    }
    const auto copy = plat::ComPtr<plat::IStorage>::Attach(CopyStorageToGlobal(storage_.Get()));
    if (!copy) return 0;
    // The connection is ended while dataObject_ is still held, since DUnadvise has to go to the
    // object that issued the cookie.
    if (dataObject_ && dataConnection_ != 0) static_cast<void>(dataObject_->DUnadvise(dataConnection_));
    dataConnection_ = 0;
    dataObject_.Reset();
    const plat::FormatEtc oldFormat = presentationFormat_;
    // The conversion: the object let go, its storage recorded as the new class's and loaded as
    // one.
    ReleaseObject(plat::OLECLOSE_NOSAVE);
    // This needs ReleaseObject to leave storage_ in place. The class is written before the load
    // because OleLoad picks the object's class from the storage.
    const bool converted =
        plat::Succeeded(plat::WriteClassStg(storage_.Get(), clsid)) && LoadObjectFrom(storage_.Get(), true);
    if (converted) {
        presentationFormat_ = CPresentationFormats().ChooseFormat(clsid);
        static_cast<void>(SetDataAdvise());
        if (plat::Succeeded(UpdatePresentation(true, true, plat::OLECLOSE_NOSAVE))) {
            try {
                CommitItemStorage();
            } catch (const plat::CException&) {
                // The object converted and shows its picture; its next save writes it again.
            }
            return 1;
        }
    }
    // Back to the old object: its storage as copied before the conversion.
    ReleaseObject(plat::OLECLOSE_NOSAVE);
    storage_ = copy;
    presentationFormat_ = oldFormat;
    if (LoadObjectFrom(storage_.Get(), false)) static_cast<void>(SetDataAdvise());
    return 0;
}

// Creates a new link in a new storage and keeps the old storage aside until the link has proved
// usable. An item without an object is accepted only if it is already a link.
plat::HRESULT CVlClientItem::ChangeLinkSource(const char16_t* path) {
    if (!object_ && itemType_ != kLinkType) return plat::E_UNEXPECTED;
    if (path == nullptr) return plat::E_INVALIDARG;
    // The old link's state is saved first: the way back loads it from its storage.
    try {
        if (object_) CommitItemStorage();
    } catch (...) {
        return plat::StatusOfCaughtException(plat::E_FAIL);
    }
    plat::ComPtr<plat::IStorage> oldStorage = storage_;
    // The object is released only after this succeeds, so running out of storage leaves the old
    // link loaded and needs just the pointer put back.
    storage_ = CreateItemStorage();
    if (!storage_) {
        storage_ = oldStorage;
        return plat::E_OUTOFMEMORY;
    }
    ReleaseObject(plat::OLECLOSE_NOSAVE);
    const plat::FormatEtc oldFormat = presentationFormat_;
    const bool icon = drawAspect_ == plat::DVASPECT_ICON;
    // An item shown as an icon keeps its format, and the update below is skipped for it, so its
    // icon survives the change of source.
    if (!icon) presentationFormat_ = FormatForFile(path, nullptr);
    plat::IOleObject* created = nullptr;
    const plat::HRESULT made =
        plat::OleCreateLinkToFile(path, plat::IID_IOleObject, plat::OLERENDER_NONE, &presentationFormat_, GetClientSite(),
                                  storage_.Get(), reinterpret_cast<void**>(&created));
    object_ = plat::ComPtr<plat::IOleObject>::Attach(created);
    // The comparison is with S_OK itself, so a success code such as S_FALSE also counts as failure
    // here and leads to the way back.
    if (FinishCreate(made) && (icon || UpdatePresentation(true, true, plat::OLECLOSE_NOSAVE) == plat::S_OK)) {
        itemType_ = kLinkType;
        try {
            CommitItemStorage();
        } catch (...) {
            return plat::StatusOfCaughtException(plat::E_FAIL);
        }
        return plat::S_OK;
    }
    ReleaseObject(plat::OLECLOSE_NOSAVE);
    // The storage must be back in place before the load, which recreates the old link from the
    // state committed at the start.
    storage_ = oldStorage;
    presentationFormat_ = oldFormat;
    static_cast<void>(LoadObjectFrom(storage_.Get(), true));
    return plat::E_FAIL;
}

// Gathers class, status, user type and source name, then packs them into one global block. Missing
// names are passed as absent, not as errors. The medium is written only on success.
bool CVlClientItem::GetObjectDescriptor(plat::gfx::Point offset, plat::gfx::Size size, plat::StgMedium* medium) {
    if (medium == nullptr || !object_) return false;
    plat::CLSID clsid{};
    if (plat::Failed(object_->GetUserClassID(&clsid))) return false;
    // The object may call back into the item while it answers.
    ExternalAddRef();
    uint32_t status = 0;
    if (plat::Failed(object_->GetMiscStatus(drawAspect_, &status))) status = 0;
    // Zero stands for both a failed call and an object that reports no flags; either way the
    // item's own status is used instead.
    if (status == 0) status = GetMiscStatus();
    std::u16string userType;
    // The object is asked first and the registry second. If both fail, the name is cleared and
    // goes into the descriptor as absent.
    if (plat::Failed(object_->GetUserType(static_cast<uint32_t>(plat::UserClassType::kFull), &userType)) &&
        plat::Failed(plat::OleRegGetUserType(clsid, static_cast<int32_t>(plat::UserClassType::kFull), userType))) {
        userType.clear();
    }
    std::u16string source;
    bool hasSource = false;
    // A link names its source itself, while other objects are named through their moniker. A link
    // that cannot give a name does not fall back to the moniker.
    if (const auto link = QueryInterfaceOrNull<plat::IOleLink>(object_.Get(), plat::IID_IOleLink)) {
        hasSource = plat::Succeeded(link->GetSourceDisplayName(&source));
    } else {
        plat::IMoniker* moniker = nullptr;
        if (plat::Succeeded(object_->GetMoniker(0, plat::OLEWHICHMK_OBJFULL, &moniker)) && moniker != nullptr) {
            const auto held = plat::ComPtr<plat::IMoniker>::Attach(moniker);
            hasSource = plat::Succeeded(held->GetDisplayName(&source));
        }
    }
    plat::GlobalBlock block =
        MakeObjectDescriptor(clsid, drawAspect_, size.width, size.height, offset.x, offset.y, status,
                             userType.empty() ? std::nullopt : std::optional<std::u16string_view>(userType),
                             hasSource ? std::optional<std::u16string_view>(source) : std::nullopt);
    // Balances ExternalAddRef. It comes before the check on the block so that the failing return
    // drops the reference too.
    ExternalRelease();
    if (!block) return false;
    medium->tymed = plat::TYMED_HGLOBAL;
    // Ownership of the memory passes to the medium. With no release object set, whoever receives
    // the medium frees the handle through ReleaseStgMedium.
    medium->hGlobal = block.Release();
    medium->releaseObject = nullptr;
    return true;
}

}  // namespace vlk
