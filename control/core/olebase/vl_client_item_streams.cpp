// The client item in a single stream: the flat layout of its storage and the first OLE's
// picture record of a static picture.

#include <new>

#include "control/core/olebase/flat_item_stream.h"
#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/ole1_picture_record.h"
#include "control/core/olebase/snapshot_store.h"
#include "control/core/olebase/snapshot_block.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/objects/ole_persistence.h"
#include "platform/base/exceptions.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

bool CVlClientItem::SaveToFlatStream(plat::IStream* stream) {
    if (stream == nullptr || itemType_ == kStaticType || !storage_) return false;
    // The copy leaves the picture stream out: the object gives its picture again when loaded.
    const plat::ComPtr<plat::IStorage> copy = plat::ComPtr<plat::IStorage>::Attach(CopyStorageToGlobal(storage_.Get()));
    if (!copy) return false;
    static_cast<void>(copy->DestroyElement(GetPressStreamName().c_str()));  // absent: nothing to remove
    if (plat::Failed(copy->Commit(0))) return false;
    FlatFormatRecord format;
    format.format = static_cast<uint16_t>(presentationFormat_.format);
    format.aspect = presentationFormat_.aspect;
    format.index = presentationFormat_.index;
    format.tymed = presentationFormat_.tymed;
    return WriteFlatStream(copy.Get(), format, stream);
}

bool CVlClientItem::SaveStaticToFlatStream(plat::IStream* /*stream*/) { return false; }

bool CVlClientItem::LoadFromFlatStream(plat::IStream* stream) {
    if (stream == nullptr || object_) return false;
    if (!storage_) {
        SetItemNumber(NewItemNumber());
        storage_ = CreateItemStorage();
        if (!storage_) return false;
    }
    FlatFormatRecord formats[2];
    if (!ReadFlatStream(stream, storage_.Get(), &formats) || plat::Failed(storage_->Commit(0))) return false;
    presentationFormat_ = {formats[0].format, formats[0].aspect, formats[0].index, formats[0].tymed};
    plat::IOleObject* loaded = nullptr;
    const plat::HRESULT hr =
        plat::OleLoad(storage_.Get(), plat::IID_IOleObject, GetClientSite(), reinterpret_cast<void**>(&loaded));
    if (plat::Failed(hr)) return false;
    object_ = plat::ComPtr<plat::IOleObject>::Attach(loaded);
    itemType_ = kEmbeddedType;
    if (!FinishCreate(plat::S_OK)) return false;
    static_cast<void>(UpdatePresentation(true, true, plat::OLECLOSE_NOSAVE));
    return true;
}

bool CVlClientItem::SaveToOle1Stream(plat::IStream* /*stream*/) { return false; }

bool CVlClientItem::LoadFromOle1Stream(plat::IStream* stream) {
    if (stream == nullptr || itemType_ != kStaticType || presentationFormat_.format != plat::CF_METAFILEPICT) return false;
    plat::GlobalBlock picture = ReadOle1MetafileRecord(stream);
    if (!picture) return false;
    plat::StgMedium medium;
    medium.tymed = plat::TYMED_MFPICT;
    medium.hGlobal = picture.Release();
    presentationFormat_.tymed = plat::TYMED_MFPICT;
    SetPresentation(medium);
    return true;
}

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
        plat::ReleaseStgMedium(&rendered);
    }
    return picture && WriteGlobalToStream(stream, picture.Get());
}

}  // namespace vlk
