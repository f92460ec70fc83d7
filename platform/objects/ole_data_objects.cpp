#include "platform/objects/ole_data_objects.h"

#include "platform/com/clipboard_formats.h"
#include "platform/objects/ole_persistence.h"
#include "platform/util/global_memory.h"

namespace plat {
namespace {

// The storage the data hands out in the named format; null when it offers none.
ComPtr<IStorage> OfferedStorage(IDataObject* data, const char16_t* formatName) {
    const FormatEtc wanted{RegisterClipboardFormat(formatName), DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    StgMedium medium;
    if (Failed(data->GetData(wanted, &medium))) return {};
    // The data object may answer another medium kind than asked: only a storage is taken.
    ComPtr<IStorage> storage = ComPtr<IStorage>::Attach(medium.tymed == TYMED_ISTORAGE ? medium.storage : nullptr);
    if (medium.tymed == TYMED_ISTREAM && medium.stream != nullptr) medium.stream->Release();
    if ((medium.tymed == TYMED_HGLOBAL || medium.tymed == TYMED_MFPICT) && medium.hGlobal != 0) {
        static_cast<void>(GlobalFree(medium.hGlobal));
    }
    if (medium.releaseObject != nullptr) medium.releaseObject->Release();
    return storage;
}

}  // namespace

HRESULT OleCreateFromData(IDataObject* data, const IID& iid, uint32_t /*render*/, const FormatEtc* /*format*/,
                          IOleClientSite* site, IStorage* storage, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!data || !storage) return E_INVALIDARG;
    ComPtr<IStorage> offered = OfferedStorage(data, u"Embedded Object");
    if (!offered) offered = OfferedStorage(data, u"Embed Source");
    if (!offered) return DV_E_FORMATETC;
    if (const HRESULT hr = offered->CopyTo({}, storage); Failed(hr)) return hr;
    return OleLoad(storage, iid, site, out);
}

}  // namespace plat
