// The control base's rendering of its data: the cached presentation snapshot in its formats,
// and the whole document as embed source and link source.
#include "control/core/olebase/vl_control.h"

#include <new>

#include "platform/base/exceptions.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage_class.h"

namespace vlk {

// Tries the base class first, then the two document formats, and last the formats made from the
// page snapshot. False means that the format was not rendered.
bool CVlControl::OnRenderData(const plat::FormatEtc& format, plat::StgMedium* medium) {
    if (!medium) return false;
    if (COleControl::OnRenderData(format, medium)) return true;
    if (format.format == 0) return false;
    if (format.format == formats_.embedSource) return RenderEmbedSource(&format, medium);
    if (format.format == formats_.linkSource) return RenderLinkSource(&format, medium);

    // The cached page is reused while the document is unmodified. Once it is modified, a request
    // that gets this far drops the cache and renders the page again.
    if (IsModified()) FreeSnapshot();
    if (!snapshot_) {
        plat::GlobalBlock page = RenderFirstPage();
        if (!page) return false;
        if (snapShotStore_) {
            // The extent follows the fresh page; when it cannot be measured, the old extent stays
            // and rendering goes on.
            if (const auto size = snapShotStore_->Measure(page)) SetExtent(*size);
        }
        snapshot_ = std::move(page);
    }

    // Moves a block into the medium. An empty block, the sign of a failed conversion, gives false
    // before the medium is touched. Release passes ownership on, so the block's destructor no
    // longer frees the memory.
    const auto global = [medium](plat::GlobalBlock block, uint32_t tymed) {
        if (!block) return false;
        *medium = {};
        medium->tymed = tymed;
        medium->hGlobal = block.Release();
        return true;
    };
    if (format.format == formats_.snapShot32) {
        // A copy goes out because the receiver owns what it gets, while snapshot_ stays cached for
        // the next request.
        return global(plat::GlobalBlock::CopyOf(snapshot_.Bytes()), plat::TYMED_HGLOBAL);
    }
    // The formats below are conversions done by the store; the one above works without it.
    if (!snapShotStore_) return false;
    if (format.format == formats_.snapShot) {
        const plat::GlobalBlock intermediate = snapShotStore_->ToIntermediate(snapshot_);
        if (!intermediate) return false;
        return global(snapShotStore_->ToSnapShotForm(intermediate), plat::TYMED_HGLOBAL);
    }
    switch (format.format) {
        case plat::CF_BITMAP: {
            // A bitmap is a GDI handle and not global memory, so it fills the medium itself
            // instead of going through the helper.
            const uintptr_t bitmap = snapShotStore_->ToBitmap(snapshot_);
            if (!bitmap) return false;
            *medium = {};
            medium->tymed = plat::TYMED_GDI;
            medium->gdiObject = bitmap;
            return true;
        }
        case plat::CF_DIB:
            return global(snapShotStore_->ToDib(snapshot_), plat::TYMED_HGLOBAL);
        case plat::CF_METAFILEPICT:
            return global(snapShotStore_->ToMetafilePicture(snapshot_), plat::TYMED_MFPICT);
        default:
            return false;
    }
}

bool CVlControl::RenderEmbedSource(const plat::FormatEtc* format, plat::StgMedium* medium) {
    if (!format || !medium || format->format == 0 || format->format != formats_.embedSource) return false;
    plat::ComPtr<plat::IStorage> created;
    try {
        // A storage supplied by the caller is written in place. Otherwise a memory storage is
        // created, and `created` frees it if a later step fails.
        plat::IStorage* target = medium->tymed == plat::TYMED_ISTORAGE ? medium->storage : nullptr;
        if (!target) {
            if (plat::Failed(plat::CreateMemoryStorage(created.Out()))) return false;
            target = created.Get();
        }
        // The throws in this block end in the handlers below and become a plain false.
        if (!SaveNativeStorage(target)) throw plat::CMemoryException();
        plat::CLSID clsid{};
        GetNativeClassId(&clsid);
        if (plat::HRESULT hr = plat::WriteClassStg(target, clsid); plat::Failed(hr)) throw plat::COleException(hr);
        WriteNativeFormatAndUserType(target);
        // Commit comes last, so that it covers the data, the class id and the format and user
        // type.
        if (plat::HRESULT hr = target->Commit(0); plat::Failed(hr)) throw plat::COleException(hr);
    } catch (const plat::CException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The medium changes after all steps have succeeded, and just when the storage was created
    // here; a supplied one is already in it.
    if (created) {
        *medium = {};
        medium->tymed = plat::TYMED_ISTORAGE;
        medium->storage = created.Detach();
    }
    return true;
}

bool CVlControl::RenderLinkSource(const plat::FormatEtc* format, plat::StgMedium* medium) {
    if (!format || !medium || format->format == 0 || format->format != formats_.linkSource) return false;
    // A link is a reference to the document, so without a moniker there is nothing to render.
    plat::ComPtr<plat::IMoniker> moniker = GetDocumentMoniker();
    if (!moniker) return false;
    plat::ComPtr<plat::IStream> created;
    plat::IStream* target = medium->tymed == plat::TYMED_ISTREAM ? medium->stream : nullptr;
    if (!target) {
        if (plat::Failed(plat::CreateMemoryStream(created.Out()))) return false;
        target = created.Get();
    }
    // The moniker goes first and the class id after it; a reader takes them from the stream in the
    // same order.
    if (plat::Failed(plat::OleSaveToStream(moniker.Get(), target))) return false;
    moniker.Reset();
    plat::CLSID clsid{};
    GetNativeClassId(&clsid);
    if (plat::Failed(plat::WriteClassStm(target, clsid))) return false;
    if (created) {
        *medium = {};
        medium->tymed = plat::TYMED_ISTREAM;
        medium->stream = created.Detach();
    }
    return true;
}

}  // namespace vlk
