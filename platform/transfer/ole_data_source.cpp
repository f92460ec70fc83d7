/*
 * Keeps a list of offers, one for each combination of format, aspect and index, which either hold
 * their medium or wait to be rendered on request. Caching and delaying both enter through
 * NewOffer; the fetch and query calls go through FindOffer, which picks the first offer that fits.
 * A held medium is duplicated or copied out, so the source keeps its own, while a delayed one goes
 * to the virtual OnRenderData, whose base turns to OnRenderGlobalData. Held media are freed by
 * Empty, which the destructor also runs.
 */
#include "platform/transfer/ole_data_source.h"

#include <algorithm>

#include "platform/storage/storage.h"
#include "platform/transfer/ole_clipboard.h"
#include "platform/transfer/stg_medium.h"

namespace plat {

COleDataSource::~COleDataSource() { Empty(); }

HRESULT COleDataSource::QueryInterface(const IID& iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDataObject) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDataObject*>(this);
    return S_OK;
}

uint32_t COleDataSource::AddRef() { return refs_.Add(); }

uint32_t COleDataSource::Release() { return refs_.Release([this] { delete this; }); }

COleDataSource::Offer& COleDataSource::NewOffer(const FormatEtc& description) {
    // The medium kind is not compared: caching a format as a stream after global memory replaces
    // the global memory instead of adding a second choice.
    const auto same = std::find_if(offers_.begin(), offers_.end(), [&](const Offer& offer) {
        return offer.description.format == description.format && offer.description.aspect == description.aspect &&
               offer.description.index == description.index;
    });
    if (same != offers_.end()) {
        // The earlier medium is freed before it can be overwritten, and the offer keeps its place
        // in the list, so the order receivers see stays the same.
        ReleaseStgMedium(&same->medium);
        same->description = description;
        same->delayed = false;
        return *same;
    }
    offers_.push_back({description, false, StgMedium{}});
    return offers_.back();
}

void COleDataSource::CacheData(uint32_t format, StgMedium* medium, const FormatEtc* description) {
    if (medium == nullptr) return;
    FormatEtc offered = description ? *description : FormatEtc{format, DVASPECT_CONTENT, -1, medium->tymed};
    offered.format = format;
    // The kind comes from the medium itself, whatever the description says, so FindOffer matches
    // on what is really held.
    offered.tymed = medium->tymed;
    Offer& offer = NewOffer(offered);
    offer.medium = *medium;
    *medium = StgMedium{};
}

void COleDataSource::CacheGlobalData(uint32_t format, GlobalHandle block, const FormatEtc* description) {
    StgMedium medium;
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    CacheData(format, &medium, description);
}

void COleDataSource::DelayRenderData(uint32_t format, const FormatEtc* description) {
    FormatEtc offered = description ? *description : FormatEtc{format, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    offered.format = format;
    NewOffer(offered).delayed = true;
}

void COleDataSource::Empty() {
    for (Offer& offer : offers_) ReleaseStgMedium(&offer.medium);
    offers_.clear();
}

std::vector<FormatEtc> COleDataSource::OfferedFormats() const {
    std::vector<FormatEtc> formats;
    formats.reserve(offers_.size());
    for (const Offer& offer : offers_) formats.push_back(offer.description);
    return formats;
}

bool COleDataSource::SetClipboard(uint32_t owner) { return Succeeded(OleSetClipboard(this, owner)); }

void COleDataSource::FlushClipboard() {
    static_cast<void>(OleFlushClipboard());  // a clipboard held open keeps the source offered
}

HRESULT COleDataSource::FindOffer(const FormatEtc& format, const Offer** found) const {
    // The code returned comes from the last offer with the right format number, and stays
    // DV_E_FORMATETC when there was none. If the format is held as global memory (1) and asked as
    // a stream (4) with equal aspect and index, 1 & 4 is 0 and the result is DV_E_TYMED.
    HRESULT failure = DV_E_FORMATETC;
    for (const Offer& offer : offers_) {
        if (offer.description.format != format.format) continue;
        if (offer.description.aspect != format.aspect) {
            failure = DV_E_DVASPECT;
            continue;
        }
        // An index of -1 in the request accepts any offer, but an offer made with -1 does not
        // serve a request for index 0.
        if (format.index != -1 && offer.description.index != format.index) {
            failure = DV_E_LINDEX;
            continue;
        }
        if ((offer.description.tymed & format.tymed) == 0) {
            failure = DV_E_TYMED;
            continue;
        }
        *found = &offer;
        return S_OK;
    }
    return failure;
}

HRESULT COleDataSource::GetData(const FormatEtc& format, StgMedium* medium) {
    if (medium == nullptr) return E_INVALIDARG;
    *medium = StgMedium{};
    const Offer* offer = nullptr;
    if (const HRESULT hr = FindOffer(format, &offer); Failed(hr)) return hr;
    if (!offer->delayed) return DuplicateStgMedium(offer->medium, medium);
    // Rendering may change the offers (a derived source caches what it rendered), so only a
    // copy of the description is kept across it.
    FormatEtc asked = offer->description;
    // An offer of global memory or stream (1 | 4) asked for as a stream (4) is rendered with 4;
    // FindOffer has already ruled out an empty result.
    asked.tymed &= format.tymed;
    if (!OnRenderData(asked, medium)) {
        ReleaseStgMedium(medium);
        return DV_E_FORMATETC;
    }
    return S_OK;
}

HRESULT COleDataSource::GetDataHere(const FormatEtc& format, StgMedium* medium) {
    if (medium == nullptr) return E_INVALIDARG;
    const Offer* offer = nullptr;
    if (const HRESULT hr = FindOffer(format, &offer); Failed(hr)) return hr;
    if (!offer->delayed) {
        if (offer->medium.tymed != TYMED_ISTORAGE || medium->tymed != TYMED_ISTORAGE || medium->storage == nullptr) {
            return DV_E_TYMED;
        }
        // The data goes into the caller's own storage; the commit makes it last when that storage
        // was opened in transacted mode.
        if (const HRESULT hr = offer->medium.storage->CopyTo({}, medium->storage); Failed(hr)) return hr;
        return medium->storage->Commit(0);
    }
    FormatEtc asked = offer->description;
    // Rendering writes into the medium the caller supplied, so its kind replaces the offered ones.
    // On failure the medium stays the caller's and is not released here, unlike in GetData.
    asked.tymed = medium->tymed;
    return OnRenderData(asked, medium) ? S_OK : DV_E_FORMATETC;
}

HRESULT COleDataSource::QueryGetData(const FormatEtc& format) {
    const Offer* offer = nullptr;
    return FindOffer(format, &offer);
}

HRESULT COleDataSource::EnumFormats(std::vector<FormatEtc>* out) {
    if (out == nullptr) return E_POINTER;
    *out = OfferedFormats();
    return S_OK;
}

HRESULT COleDataSource::SetData(const FormatEtc& format, StgMedium* medium, bool release) {
    if (medium == nullptr) return E_INVALIDARG;
    return OnSetData(format, medium, release) ? S_OK : E_NOTIMPL;
}

bool COleDataSource::OnRenderData(const FormatEtc& format, StgMedium* medium) {
    if ((format.tymed & TYMED_HGLOBAL) == 0) return false;
    if (medium->tymed != TYMED_NULL && medium->tymed != TYMED_HGLOBAL) return false;
    GlobalHandle block = medium->tymed == TYMED_HGLOBAL ? medium->hGlobal : 0;
    // True when the renderer has to supply a new block. A block that came with the medium is
    // written in place and the medium is not updated afterwards, so an override that put another
    // handle in `block` would have it ignored.
    const bool filling = block == 0;
    if (!OnRenderGlobalData(format, &block)) return false;
    if (filling) {
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->releaseObject = nullptr;
    }
    return true;
}

bool COleDataSource::OnRenderGlobalData(const FormatEtc&, GlobalHandle*) { return false; }

bool COleDataSource::OnSetData(const FormatEtc&, StgMedium*, bool) { return false; }

}  // namespace plat
