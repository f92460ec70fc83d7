/*
 * Offers a storage as an OLE embedding, handing out the embed source at once and producing the
 * descriptors and link source when a consumer asks. OfferEmbedding keeps the storage, position and
 * size; a later request arrives at OnRenderData and goes to RenderOleData, which picks the
 * renderer and reads that kept state. Facts about the class come from virtual getters. The base
 * GetClassId and GetSourceOfCopy answer false, so copying a storage needs a derived class that
 * overrides the first, and rendering a descriptor one that overrides both.
 */
#include "control/core/olebase/doc_data_source.h"

#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/object_descriptor.h"
#include "platform/com/ole_registration.h"
#include "platform/storage/storage_class.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

constexpr int32_t kFullUserType = 1;

}  // namespace

CDocDataSource::CDocDataSource()
    : embeddedObject_(RegisteredFormat(kEmbeddedObjectFormatName)),
      objectDescriptor_(RegisteredFormat(kObjectDescriptorFormatName)),
      embedSource_(RegisteredFormat(kEmbedSourceFormatName)),
      linkSource_(RegisteredFormat(kLinkSourceFormatName)),
      linkSourceDescriptor_(RegisteredFormat(kLinkSourceDescriptorFormatName)),
      snapShot_(RegisteredFormat(kSnapShotFormatName)),
      snapShot32_(RegisteredFormat(kSnapShot32FormatName)) {}

CDocDataSource::~CDocDataSource() {
    // This is a raw handle, copied in OfferPictureFormats, so it has to be deleted by hand.
    if (storedPalette_ != 0) static_cast<void>(plat::gfx::DeleteGdiPicture(storedPalette_));
}

plat::GlobalBlock CDocDataSource::MakeObjectDescriptorBlock(const plat::CLSID& classId, uint32_t aspect, int32_t width,
                                                            int32_t height, int32_t x, int32_t y, uint32_t miscStatus,
                                                            std::u16string_view userType, std::u16string_view sourceName) {
    return MakeObjectDescriptor(classId, aspect, width, height, x, y, miscStatus, userType, sourceName);
}

bool CDocDataSource::OfferEmbedding(plat::IStorage* storage, bool useStorage, bool link, const plat::gfx::Point* position,
                                    const plat::gfx::Size* size) {
    if (storage == nullptr) return false;
    plat::StgMedium medium;
    if (useStorage) {
        // The medium carries a reference of its own, separate from the one kept in offeredStorage_
        // for later rendering.
        storage->AddRef();
        medium.tymed = plat::TYMED_ISTORAGE;
        medium.storage = storage;
    } else if (!RenderEmbedSource(storage, &medium)) {
        return false;
    }
    // Nothing in this object has changed up to here, so a failed copy leaves an earlier offer as
    // it was.
    offeredStorage_ = plat::ComPtr<plat::IStorage>(storage);
    CacheData(embedSource_, &medium);
    // A null position or size leaves the value from an earlier call in place.
    if (position != nullptr) position_ = *position;
    if (size != nullptr) size_ = *size;
    DelayRenderData(objectDescriptor_);
    if (link) {
        plat::FormatEtc linkSource;
        MakeFormatEtc(&linkSource, linkSource_, plat::DVASPECT_CONTENT);
        DelayRenderData(linkSource_, &linkSource);
        DelayRenderData(linkSourceDescriptor_);
    }
    return true;
}

bool CDocDataSource::OnRenderData(const plat::FormatEtc& format, plat::StgMedium* medium) {
    return RenderOleData(&format, medium);
}

bool CDocDataSource::RenderOleData(const plat::FormatEtc* format, plat::StgMedium* medium) {
    if (format == nullptr || medium == nullptr) return false;
    if (format->format == embedSource_) return RenderEmbedSource(offeredStorage_.Get(), medium);
    if (format->format == linkSource_) return SaveObjectToStream(medium);
    if (format->format == objectDescriptor_ || format->format == linkSourceDescriptor_) {
        // The same block serves both descriptor formats; an unset position or size is passed on as
        // null.
        return RenderObjectDescriptor(position_ ? &*position_ : nullptr, size_ ? &*size_ : nullptr, medium);
    }
    // The base class is asked only when the kept picture cannot supply the format. The call must
    // stay qualified: a plain OnRenderData would come back through the override into this method
    // without end.
    return RenderPresentation(*format, medium) || COleDataSource::OnRenderData(*format, medium);
}

bool CDocDataSource::RenderObjectDescriptor(const plat::gfx::Point* position, const plat::gfx::Size* size,
                                            plat::StgMedium* medium) {
    if (medium == nullptr) return false;
    const plat::gfx::Point at = position ? *position : plat::gfx::Point{};
    const plat::gfx::Size extent = size ? *size : plat::gfx::Size{};
    plat::CLSID classId;
    // The class comes first because both registry lookups below are keyed by it, and either lookup
    // failing ends the rendering.
    if (!GetClassId(&classId)) return false;
    uint32_t miscStatus = 0;
    std::u16string userType;
    if (plat::Failed(plat::OleRegGetMiscStatus(classId, plat::DVASPECT_CONTENT, miscStatus)) ||
        plat::Failed(plat::OleRegGetUserType(classId, kFullUserType, userType))) {
        return false;
    }
    std::u16string sourceName;
    if (!GetSourceOfCopy(&sourceName)) return false;
    plat::GlobalBlock block = MakeObjectDescriptorBlock(classId, plat::DVASPECT_CONTENT, extent.width, extent.height, at.x,
                                                        at.y, miscStatus, userType, sourceName);
    if (!block) return false;
    return SetGlobalMedium(medium, plat::TYMED_HGLOBAL, block.Release());
}

bool CDocDataSource::RenderEmbedSource(plat::IStorage* storage, plat::StgMedium* medium) {
    if (storage == nullptr || medium == nullptr) return false;
    const bool intoGiven = medium->tymed == plat::TYMED_ISTORAGE && medium->storage != nullptr;
    // An empty medium receives a new storage and a storage medium is filled in place; anything
    // else is refused. That includes a medium marked TYMED_ISTORAGE whose storage is null.
    if (!intoGiven && medium->tymed != plat::TYMED_NULL) return false;
    plat::ComPtr<plat::IStorage> destination =
        intoGiven ? plat::ComPtr<plat::IStorage>(medium->storage) : plat::ComPtr<plat::IStorage>::Attach(NewGlobalStorage());
    if (!destination || !CopyStorageInto(storage, destination.Get())) return false;
    plat::CLSID classId;
    // Written after the copy, so that this source's class stands whatever class mark the copied
    // contents brought along.
    if (!GetClassId(&classId) || plat::Failed(plat::WriteClassStg(destination.Get(), classId))) return false;
    // The read serves only as a test, hence the null outputs: a format and user type already in
    // the copy are kept.
    if (plat::Failed(plat::ReadFmtUserTypeStg(destination.Get(), nullptr, nullptr))) {
        // Starts at 0 because the base GetNativeFormat reports success without setting it; without
        // an override, 0 is what gets written.
        uint32_t format = 0;
        std::u16string userType;
        if (!GetNativeFormat(&format) || !GetUserType(&userType)) return false;
        if (plat::Failed(plat::WriteFmtUserTypeStg(destination.Get(), format, userType.c_str()))) return false;
    }
    // The copy is committed before it is handed over, since changes to a transacted storage are
    // lost if it is released uncommitted.
    if (plat::Failed(destination->Commit(0))) return false;
    // The medium is filled in only once every step has succeeded. A given storage needs no change
    // to its medium.
    if (!intoGiven) {
        medium->tymed = plat::TYMED_ISTORAGE;
        medium->storage = destination.Detach();
        medium->releaseObject = nullptr;
    }
    return true;
}

bool CDocDataSource::GetClassId(plat::CLSID*) { return false; }

bool CDocDataSource::GetNativeFormat(uint32_t*) { return true; }

bool CDocDataSource::GetUserType(std::u16string* userType) {
    plat::CLSID classId;
    if (userType == nullptr || !GetClassId(&classId)) return false;
    return plat::Succeeded(plat::OleRegGetUserType(classId, kFullUserType, *userType));
}

bool CDocDataSource::GetSourceOfCopy(std::u16string*) { return false; }

void CDocDataSource::GetContentsName(std::u16string* name) {
    if (name != nullptr) *name = u"Contents";
}

}  // namespace vlk
