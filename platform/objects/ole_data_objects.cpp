/*
 * Makes a new object from what a data object offers, either by copying an embedding's storage or
 * by recording a metafile picture as a static object. Both ways first fill the caller's storage
 * and then let OleLoad make the object from it, so the object rests on that storage and not on the
 * data object's. Each medium received is given back through one release helper, on failure paths
 * too, once what is needed has been taken out of it.
 */
#include "platform/objects/ole_data_objects.h"

#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "platform/com/clipboard_formats.h"
#include "platform/gfx/metafile.h"
#include "platform/objects/ole_persistence.h"
#include "platform/objects/picture_media.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/static_picture.h"
#include "platform/storage/storage_class.h"
#include "platform/util/global_memory.h"

namespace plat {
namespace {

// Lets a medium a data object handed out go.
void ReleaseMedium(StgMedium& medium) {
    // The medium's kind decides which handle is let go, so a handle is never freed as the wrong
    // kind.
    if (medium.tymed == TYMED_ISTREAM && medium.stream != nullptr) medium.stream->Release();
    if (medium.tymed == TYMED_ISTORAGE && medium.storage != nullptr) medium.storage->Release();
    if (medium.tymed == TYMED_MFPICT && medium.hGlobal != 0) static_cast<void>(gfx::FreeMetafilePictBlock(medium.hGlobal));
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != 0) static_cast<void>(GlobalFree(medium.hGlobal));
    if (medium.releaseObject != nullptr) medium.releaseObject->Release();
    medium = StgMedium{};
}

// The storage the data hands out in the named format; null when it offers none.
ComPtr<IStorage> OfferedStorage(IDataObject* data, const char16_t* formatName) {
    const FormatEtc wanted{RegisterClipboardFormat(formatName), DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    StgMedium medium;
    if (Failed(data->GetData(wanted, &medium))) return {};
    // The data object may answer another medium kind than asked: only a storage is taken.
    ComPtr<IStorage> storage;
    // The reference moves into the pointer and leaves null in the medium, so the release below
    // does not drop it a second time.
    if (medium.tymed == TYMED_ISTORAGE) storage = ComPtr<IStorage>::Attach(std::exchange(medium.storage, nullptr));
    ReleaseMedium(medium);
    return storage;
}

}  // namespace

HRESULT OleCreateFromData(IDataObject* data, const IID& iid, uint32_t /*render*/, const FormatEtc* /*format*/,
                          IOleClientSite* site, IStorage* storage, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!data || !storage) return E_INVALIDARG;
    ComPtr<IStorage> offered = OfferedStorage(data, u"Embedded Object");
    // The copied-out object is preferred; the server's own offer is asked for only when the first
    // gives no storage.
    if (!offered) offered = OfferedStorage(data, u"Embed Source");
    if (!offered) return DV_E_FORMATETC;
    if (const HRESULT hr = offered->CopyTo({}, storage); Failed(hr)) return hr;
    return OleLoad(storage, iid, site, out);
}

HRESULT OleCreateStaticFromData(IDataObject* data, const IID& iid, uint32_t /*render*/, const FormatEtc* format,
                                IOleClientSite* site, IStorage* storage, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!data || !storage || !format) return E_INVALIDARG;
    if (format->format != CF_METAFILEPICT) return DV_E_FORMATETC;
    StgMedium medium;
    if (Failed(data->GetData(*format, &medium))) return DV_E_FORMATETC;
    objects::StaticPicture picture;
    std::optional<gfx::MetafilePict> pict;
    // With another medium kind the block stays unread, the recorded picture stays null, and the
    // result is DV_E_FORMATETC.
    if (medium.tymed == TYMED_MFPICT) pict = gfx::ReadMetafilePictBlock(medium.hGlobal);
    const std::shared_ptr<const gfx::Picture> recorded = pict ? gfx::GetMetafile(pict->metafile) : nullptr;
    HRESULT hr = recorded ? S_OK : DV_E_FORMATETC;
    if (Succeeded(hr)) {
        picture.mappingMode = pict->mappingMode;
        picture.extent = {pict->xExt, pict->yExt};
        // The exception is caught here rather than around the whole function so that the medium is
        // still released below. The picture's bits must also be made before that release, which
        // frees the block.
        try {
            picture.bits = objects::MakePictureBits(*recorded, picture.extent);
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        }
    }
    ReleaseMedium(medium);
    if (Failed(hr)) return hr;
    if (picture.bits.empty()) return DV_E_FORMATETC;  // a picture of no size
    // The class goes in before the load, because OleLoad learns from the storage which object to
    // make.
    if (const HRESULT written = WriteClassStg(storage, objects::kStaticPictureClsid); Failed(written)) return written;
    if (const HRESULT written = objects::WriteStaticPicture(storage, picture); Failed(written)) return written;
    return OleLoad(storage, iid, site, out);
}

}  // namespace plat
