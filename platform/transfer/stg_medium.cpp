/*
 * Frees, duplicates and converts transfer media, choosing the work by the medium's kind.
 * Conversion to and from bytes covers global memory, streams and storages; duplication also
 * handles metafile pictures, bitmaps, palettes and enhanced metafiles. A result medium is emptied
 * before work starts and gets its kind only once its handle or pointer is good, so a failure
 * leaves the receiver nothing to free. What a successful call hands out belongs to the receiver,
 * who gives it up through ReleaseStgMedium.
 */
#include "platform/transfer/stg_medium.h"

#include <limits>

#include "platform/base/global_block.h"
#include "platform/gfx/device_bitmap.h"
#include "platform/gfx/enh_metafile.h"
#include "platform/gfx/metafile.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage.h"
#include "platform/storage/storage_result.h"

namespace plat {

namespace {

// The whole content of a stream from its start; the stream's position is left at its end.
HRESULT ReadWholeStream(IStream* stream, std::vector<uint8_t>* bytes) {
    StatStg stat;
    if (const HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME); Failed(hr)) return hr;
    // Refuses an oversized stream before a buffer of that size is allocated.
    if (stat.size > kMaxStreamSize) return STG_E_MEDIUMFULL;
    if (const HRESULT hr = stream->Seek(0, STREAM_SEEK_SET, nullptr); Failed(hr)) return hr;
    bytes->assign(static_cast<size_t>(stat.size), 0);
    uint32_t read = 0;
    if (const HRESULT hr = stream->Read(bytes->data(), static_cast<uint32_t>(bytes->size()), &read); Failed(hr)) return hr;
    // Read may deliver less than Stat announced. The zero-filled tail is cut off, so 100 bytes
    // announced and 60 read give 60.
    bytes->resize(read);
    return S_OK;
}

HRESULT StreamFromBytes(std::span<const uint8_t> bytes, IStream** out) {
    if (bytes.size() > kMaxStreamSize) return STG_E_MEDIUMFULL;
    // The stream is created inside a storage, so a memory storage is made first just to obtain
    // one.
    ComPtr<IStorage> holder;
    if (const HRESULT hr = CreateMemoryStorage(holder.Out()); Failed(hr)) return hr;
    ComPtr<IStream> stream;
    if (const HRESULT hr = holder->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out());
        Failed(hr)) {
        return hr;
    }
    uint32_t written = 0;
    if (const HRESULT hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written); Failed(hr)) return hr;
    // A short write counts as a failure even when Write reports success, since the receiver would
    // otherwise get truncated data.
    if (written != bytes.size()) return STG_E_MEDIUMFULL;
    // Writing left the position at the end; without the rewind the receiver's first read would
    // find nothing.
    if (const HRESULT hr = stream->Seek(0, STREAM_SEEK_SET, nullptr); Failed(hr)) return hr;
    *out = stream.Detach();
    return S_OK;
}

}  // namespace

std::vector<uint8_t> GlobalBytes(GlobalHandle block) {
    std::vector<uint8_t> bytes;
    const size_t size = GlobalSize(block);
    const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
    if (data == nullptr) return bytes;
    // The copy is finished before the unlock, after which `data` must not be used.
    bytes.assign(data, data + size);
    static_cast<void>(GlobalUnlock(block));  // locked just above
    return bytes;
}

void ReleaseStgMedium(StgMedium* medium) {
    if (medium == nullptr) return;
    // With a release object the handles and pointers are its business, so only its Release is
    // called; freeing them here as well would free them twice.
    if (medium->releaseObject != nullptr) {
        medium->releaseObject->Release();
    } else {
        if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal != 0) static_cast<void>(GlobalFree(medium->hGlobal));
        if (medium->tymed == TYMED_MFPICT && medium->hGlobal != 0) {
            // A picture block names a second handle, that of its metafile, so it has its own way
            // of being freed instead of plain GlobalFree.
            static_cast<void>(gfx::FreeMetafilePictBlock(medium->hGlobal));
        }
        if (medium->tymed == TYMED_GDI && medium->gdiObject != 0) static_cast<void>(gfx::DeleteGdiPicture(medium->gdiObject));
        if (medium->tymed == TYMED_ENHMF && medium->gdiObject != 0) static_cast<void>(gfx::DeleteEnhMetafile(medium->gdiObject));
        // Stream and storage are tested by pointer, not by kind, so either is let go whatever
        // `tymed` says.
        if (medium->stream != nullptr) medium->stream->Release();
        if (medium->storage != nullptr) medium->storage->Release();
    }
    *medium = StgMedium{};
}

HRESULT DuplicateStgMedium(const StgMedium& source, StgMedium* copy) {
    *copy = StgMedium{};
    switch (source.tymed) {
        case TYMED_HGLOBAL: {
            GlobalBlock block = GlobalBlock::CopyOf(GlobalBytes(source.hGlobal));
            if (!block) return E_OUTOFMEMORY;
            copy->tymed = TYMED_HGLOBAL;
            copy->hGlobal = block.Release();
            return S_OK;
        }
        case TYMED_MFPICT: {
            // The copy names the same picture under a handle of its own, so that each receiver
            // frees what it holds.
            auto pict = gfx::ReadMetafilePictBlock(source.hGlobal);
            if (!pict) return DV_E_TYMED;
            // Checked apart from the duplication below, so that a picture naming no live metafile
            // gives DV_E_TYMED and a failed duplication gives E_OUTOFMEMORY.
            if (!gfx::GetMetafile(pict->metafile)) return DV_E_TYMED;
            pict->metafile = gfx::DuplicateMetafile(pict->metafile);
            if (pict->metafile == 0) return E_OUTOFMEMORY;
            copy->hGlobal = gfx::MakeMetafilePictBlock(*pict);
            if (copy->hGlobal == 0) {
                // No block names the duplicated handle yet, so it has to be deleted here or it
                // would be lost.
                gfx::DeleteMetafile(pict->metafile);
                return E_OUTOFMEMORY;
            }
            copy->tymed = TYMED_MFPICT;
            return S_OK;
        }
        case TYMED_GDI:
        case TYMED_ENHMF: {
            // Bitmaps, palettes and enhanced metafiles do not change: the copy names the same
            // object under a handle of its own.
            const uintptr_t handle = source.tymed == TYMED_GDI ? gfx::DuplicateGdiPicture(source.gdiObject)
                                                               : gfx::DuplicateEnhMetafile(source.gdiObject);
            if (handle == 0) return DV_E_TYMED;
            copy->tymed = source.tymed;
            copy->gdiObject = handle;
            return S_OK;
        }
        case TYMED_ISTREAM: {
            if (source.stream == nullptr) return DV_E_TYMED;
            // A clone keeps its own position, so the receiver's reads do not move the source's.
            IStream* clone = nullptr;
            if (const HRESULT hr = source.stream->Clone(&clone); Failed(hr)) return hr;
            // A clone starts at the source's current position. With the source at byte 40 of 100,
            // the receiver would otherwise read only the last 60.
            if (const HRESULT hr = clone->Seek(0, STREAM_SEEK_SET, nullptr); Failed(hr)) {
                clone->Release();
                return hr;
            }
            copy->tymed = TYMED_ISTREAM;
            copy->stream = clone;
            return S_OK;
        }
        case TYMED_ISTORAGE:
            if (source.storage == nullptr) return DV_E_TYMED;
            // Unlike global memory, the storage is shared and not copied: both media point to the
            // same object, and each must release its own reference.
            source.storage->AddRef();
            copy->tymed = TYMED_ISTORAGE;
            copy->storage = source.storage;
            return S_OK;
        default:
            return DV_E_TYMED;
    }
}

HRESULT MediumToBytes(const StgMedium& medium, std::vector<uint8_t>* bytes) {
    bytes->clear();
    switch (medium.tymed) {
        case TYMED_HGLOBAL:
            // Separates a block without any size (E_FAIL) from one that has a size but yields no
            // bytes, which is reported below as E_OUTOFMEMORY.
            if (GlobalSize(medium.hGlobal) == 0) return E_FAIL;
            *bytes = GlobalBytes(medium.hGlobal);
            return bytes->empty() ? E_OUTOFMEMORY : S_OK;
        case TYMED_ISTREAM:
            if (medium.stream == nullptr) return DV_E_TYMED;
            return ReadWholeStream(medium.stream, bytes);
        case TYMED_ISTORAGE:
            if (medium.storage == nullptr) return DV_E_TYMED;
            return SaveStorageToBytes(medium.storage, bytes);
        default:
            return DV_E_TYMED;
    }
}

HRESULT MediumFromBytes(std::span<const uint8_t> bytes, uint32_t kinds, StgMedium* medium) {
    *medium = StgMedium{};
    // The order of these tests decides when several kinds are asked, and the first match is final.
    // A request for storage or stream with bytes that are no compound-file image returns the
    // storage reader's error; the stream is not tried.
    if (kinds & TYMED_HGLOBAL) {
        GlobalBlock block = GlobalBlock::CopyOf(bytes);
        if (!block) return bytes.empty() ? E_FAIL : E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block.Release();
        return S_OK;
    }
    if (kinds & TYMED_ISTORAGE) {
        IStorage* storage = nullptr;
        if (const HRESULT hr = OpenMemoryStorage(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &storage); Failed(hr)) return hr;
        medium->tymed = TYMED_ISTORAGE;
        medium->storage = storage;
        return S_OK;
    }
    if (kinds & TYMED_ISTREAM) {
        IStream* stream = nullptr;
        if (const HRESULT hr = StreamFromBytes(bytes, &stream); Failed(hr)) return hr;
        medium->tymed = TYMED_ISTREAM;
        medium->stream = stream;
        return S_OK;
    }
    return DV_E_TYMED;
}

}  // namespace plat
