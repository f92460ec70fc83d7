// The client item in a single stream: the flat layout of its storage, the first OLE's object
// stream, and the first OLE's picture records of static pictures and controls.

#include <new>

#include "control/core/olebase/doc_data_source.h"
#include "control/core/olebase/flat_item_stream.h"
#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/ole1_picture_record.h"
#include "control/core/olebase/ole1_stream.h"
#include "control/core/olebase/ole_query.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_block.h"
#include "control/core/olebase/snapshot_store.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/objects/ole1_conversion.h"
#include "platform/objects/ole_data_objects.h"
#include "platform/objects/ole_persistence.h"
#include "platform/transfer/stg_medium.h"
#include "platform/base/exceptions.h"

namespace vlk {
namespace {

// The data source that offers a picture for a static object.
class StaticPictureOffer final : public CDocDataSource {};

// LoadFromFlatStream puts the same four fields back into presentationFormat_, so a field added
// here has to be added there too.
FlatFormatRecord FlatFormatOf(const plat::FormatEtc& format) {
    FlatFormatRecord record;
    // Registered clipboard formats lie between 0xC000 and 0xFFFF and the standard ones are small
    // numbers, so 16 bits hold them.
    record.format = static_cast<uint16_t>(format.format);
    record.aspect = format.aspect;
    record.index = format.index;
    record.tymed = format.tymed;
    return record;
}

}  // namespace

// Works on a copy in memory, so that the item's own storage keeps its picture stream. The result
// is null for a static item, an item without storage or a failed step, and the callers take null
// as a failed save.
plat::ComPtr<plat::IStorage> CVlClientItem::PrepareExportCopy() const {
    if (itemType_ == kStaticType || !storage_) return {};
    // The copy leaves the picture stream out: the object gives its picture again when loaded.
    plat::ComPtr<plat::IStorage> copy = plat::ComPtr<plat::IStorage>::Attach(CopyStorageToGlobal(storage_.Get()));
    if (!copy) return {};
    static_cast<void>(copy->DestroyElement(GetPressStreamName().c_str()));  // absent: nothing to remove
    if (plat::Failed(copy->Commit(0))) return {};
    return copy;
}

// Turns the item's presentation into a metafile picture, lets OLE build a static object from it
// and saves that object into a new memory storage. It serves controls in SaveToFlatStream and
// static items in SaveStaticToFlatStream. Null means that some step failed.
plat::ComPtr<plat::IStorage> CVlClientItem::MakeStaticObjectStorage() const {
    plat::FormatEtc format;
    plat::StgMedium picture;
    if (!CSnapShotStore().RenderAsMetafilePict(presentationFormat_, presentation_, &format, &picture)) return {};
    // The picture is offered as data, as a static object is made from a transfer.
    const plat::ComPtr<StaticPictureOffer> offer = plat::ComPtr<StaticPictureOffer>::Attach(new (std::nothrow) StaticPictureOffer);
    plat::ComPtr<plat::IStorage> storage = plat::ComPtr<plat::IStorage>::Attach(NewGlobalStorage());
    if (!offer || !storage) {
        // Up to this point the picture belongs to this function. Once CacheData has taken it, the
        // later failure returns no longer release it.
        plat::ReleaseStgMedium(&picture);
        return {};
    }
    offer->CacheData(plat::CF_METAFILEPICT, &picture, &format);
    plat::IPersistStorage* made = nullptr;
    if (plat::Failed(plat::OleCreateStaticFromData(offer.Get(), plat::IID_IPersistStorage, plat::OLERENDER_FORMAT, &format,
                                                   nullptr, storage.Get(), reinterpret_cast<void**>(&made)))) {
        return {};
    }
    const plat::ComPtr<plat::IPersistStorage> persist = plat::ComPtr<plat::IPersistStorage>::Attach(made);
    // OleSave is tried first, and if it fails the object's own Save is called directly. The object
    // was created on this same storage, hence true for same-as-load and the null storage in
    // SaveCompleted. The contents stream is adjusted after the object has finished its save, and
    // the commit comes last so that it covers both.
    plat::HRESULT saved = plat::OleSave(persist.Get(), storage.Get(), true);
    if (plat::Failed(saved)) saved = persist->Save(storage.Get(), true);
    if (plat::Failed(saved) || plat::Failed(persist->SaveCompleted(nullptr))) return {};
    if (plat::Failed(FixContentsStream(storage.Get())) || plat::Failed(storage->Commit(0))) return {};
    return storage;
}

// Takes embedded items and controls. Static items are refused here and go through
// SaveStaticToFlatStream, which in turn refuses the others.
bool CVlClientItem::SaveToFlatStream(plat::IStream* stream) {
    if (stream == nullptr || itemType_ == kStaticType) return false;
    if (IsControl()) {
        // A control is written as a static object of its picture.
        const plat::ComPtr<plat::IStorage> object = MakeStaticObjectStorage();
        // The record names the metafile picture format and not presentationFormat_, because the
        // storage written holds the static object made from a metafile.
        return object && WriteFlatStream(object.Get(), FlatFormatOf(MetafilePictureFormat(plat::DVASPECT_CONTENT)), stream);
    }
    const plat::ComPtr<plat::IStorage> copy = PrepareExportCopy();
    return copy && WriteFlatStream(copy.Get(), FlatFormatOf(presentationFormat_), stream);
}

bool CVlClientItem::SaveStaticToFlatStream(plat::IStream* stream) {
    if (stream == nullptr || itemType_ != kStaticType) return false;
    const plat::ComPtr<plat::IStorage> object = MakeStaticObjectStorage();
    return object && WriteFlatStream(object.Get(), FlatFormatOf(presentationFormat_), stream);
}

// Loads only into an item that has no object yet; an item without storage gets one first.
bool CVlClientItem::LoadFromFlatStream(plat::IStream* stream) {
    if (stream == nullptr || object_ || !EnsureStorage()) return false;
    FlatFormatRecord formats[2];
    // The commit comes before the load, as LoadExportedObject reads the object back from this
    // storage.
    if (!ReadFlatStream(stream, storage_.Get(), &formats) || plat::Failed(storage_->Commit(0))) return false;
    // The stream yields two format records and the first one is used. It must be set before
    // LoadExportedObject, which asks the object for its picture in this format.
    presentationFormat_ = {formats[0].format, formats[0].aspect, formats[0].index, formats[0].tymed};
    return LoadExportedObject();
}

bool CVlClientItem::EnsureStorage() {
    // An item that has a storage keeps it together with its number; a new number is drawn only
    // along with a new storage.
    if (storage_) return true;
    SetItemNumber(NewItemNumber());
    storage_ = CreateItemStorage();
    return static_cast<bool>(storage_);
}

// The common end of the flat and OLE 1 loads. It expects storage_ to be filled and committed.
bool CVlClientItem::LoadExportedObject() {
    plat::IOleObject* loaded = nullptr;
    const plat::HRESULT hr =
        plat::OleLoad(storage_.Get(), plat::IID_IOleObject, GetClientSite(), reinterpret_cast<void**>(&loaded));
    if (plat::Failed(hr)) return false;
    // The loaded pointer already carries a reference, so it is attached without adding another.
    object_ = plat::ComPtr<plat::IOleObject>::Attach(loaded);
    itemType_ = kEmbeddedType;
    if (!FinishCreate(plat::S_OK)) return false;
    // The picture the object gives without running, as its cache would; else it runs for it.
    const plat::ComPtr<plat::IDataObject> data = QueryInterfaceOrNull<plat::IDataObject>(object_.Get(), plat::IID_IDataObject);
    if (!TakePresentationFrom(data.Get(), presentationFormat_)) {
        // A missing picture does not fail the load: the result is dropped and the item still
        // counts as loaded.
        static_cast<void>(UpdatePresentation(true, true, plat::OLECLOSE_NOSAVE));
    }
    return true;
}

bool CVlClientItem::SaveToOle1Stream(plat::IStream* stream) {
    if (stream == nullptr || itemType_ == kStaticType) return false;
    if (IsControl()) {
        // A control is written as the first OLE's picture record of its presentation.
        plat::FormatEtc format;
        plat::StgMedium picture;
        if (!CSnapShotStore().RenderAsMetafilePict(presentationFormat_, presentation_, &format, &picture)) return false;
        const bool written = WriteOle1MetafileRecord(stream, picture.hGlobal);
        plat::ReleaseStgMedium(&picture);
        return written;
    }
    const plat::ComPtr<plat::IStorage> copy = PrepareExportCopy();
    OleStream* adapter = MakeOleStream(stream);
    // A missing copy is tested here and not earlier, so that the adapter is freed on this path as
    // well. FreeOleStream is also reached with a null adapter.
    const bool written = copy && adapter != nullptr && plat::Succeeded(plat::OleConvertIStorageToOLESTREAM(copy.Get(), adapter));
    FreeOleStream(adapter);
    return written;
}

// A static item has its picture replaced, provided its format is CF_METAFILEPICT. Another item
// must be without an object and gets one from the converted storage.
bool CVlClientItem::LoadFromOle1Stream(plat::IStream* stream) {
    if (stream == nullptr) return false;
    if (itemType_ == kStaticType) {
        if (presentationFormat_.format != plat::CF_METAFILEPICT) return false;
        plat::GlobalBlock picture = ReadOle1MetafileRecord(stream);
        if (!picture) return false;
        plat::StgMedium medium;
        medium.tymed = plat::TYMED_MFPICT;
        // Release gives up the block, so that its destructor does not free memory the medium now
        // names.
        medium.hGlobal = picture.Release();
        presentationFormat_.tymed = plat::TYMED_MFPICT;
        SetPresentation(medium);
        return true;
    }
    if (object_ || !EnsureStorage()) return false;
    OleStream* adapter = MakeOleStream(stream);
    // A missing adapter becomes a failure code, so one test below covers both cases after the
    // adapter is freed.
    const plat::HRESULT converted =
        adapter != nullptr ? plat::OleConvertOLESTREAMToIStorage(adapter, storage_.Get()) : plat::E_OUTOFMEMORY;
    FreeOleStream(adapter);
    if (plat::Failed(converted) || plat::Failed(storage_->Commit(0))) return false;
    return LoadExportedObject();
}

// Takes the nearest source at hand: a presentation already in the snapshot format is unwrapped,
// else a 32-bit snapshot in the draw cache is converted, and failing both one is rendered for this
// call.
bool CVlClientItem::WriteOldPicture(plat::IStream* stream) const {
    if (stream == nullptr || presentation_.tymed == plat::TYMED_NULL) return false;
    const CSnapShotStore store;
    plat::GlobalBlock picture;
    if (presentationFormat_.format == store.SnapShotFormat()) {
        picture = UnwrapPicture(presentation_.hGlobal, nullptr);
    } else if (drawCache_.tymed == plat::TYMED_HGLOBAL && drawCacheFormat_.format == store.SnapShot32Format()) {
        picture = SnapShot32ToOldPicture(plat::GlobalBytes(drawCache_.hGlobal));
    } else {
        plat::FormatEtc format;
        plat::StgMedium rendered;
        if (!store.RenderAsSnapShot32(presentationFormat_, presentation_, &format, &rendered)) return false;
        picture = SnapShot32ToOldPicture(plat::GlobalBytes(rendered.hGlobal));
        // The rendered medium is this call's own and is released here, while the presentation and
        // the draw cache used above stay with the item.
        plat::ReleaseStgMedium(&rendered);
    }
    return picture && WriteGlobalToStream(stream, picture.Get());
}

}  // namespace vlk
