// The document data source's side of an offered item's picture: what it offers and how it
// renders the kept picture in each format asked for.
#include "control/core/olebase/doc_data_source.h"

#include "control/core/olebase/gdi_picture_conversions.h"
#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_store.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage_class.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

// Moves the block's memory into the medium. Whatever the medium held is overwritten without being
// released, so it must own nothing on entry.
void SetMedium(plat::StgMedium* medium, plat::GlobalBlock block, uint32_t tymed) {
    *medium = {};
    medium->tymed = tymed;
    medium->hGlobal = block.Release();
}

bool SetObjectMedium(plat::StgMedium* medium, uintptr_t handle) {
    *medium = {};
    // A handle of 0 gives false and an empty medium, so callers can pass a conversion's result
    // straight in without testing it.
    if (handle == 0) return false;
    medium->tymed = plat::TYMED_GDI;
    medium->gdiObject = handle;
    return true;
}

}  // namespace

bool CDocDataSource::SetItem(CVlClientItem* item) {
    if (item == nullptr) return false;
    item_ = item;
    // A static picture has no object behind it to embed, so it skips this part and offers only its
    // picture.
    if (item->GetItemType() != CVlClientItem::kStaticType && item->GetItemStorage() != nullptr) {
        plat::ComPtr<plat::IStorage> copy = plat::ComPtr<plat::IStorage>::Attach(NewGlobalStorage());
        if (!copy || !CopyStorageInto(item->GetItemStorage(), copy.Get())) return false;
        plat::ComPtr<plat::IStream> press;
        const std::u16string pressName = item->GetPressStreamName();
        // The open only tests whether the copy contains the picture stream. The item's own storage
        // is not touched, as all the changes are made to the copy.
        if (plat::Succeeded(copy->OpenStream(pressName.c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, press.Out()))) {
            // The stream was opened for exclusive use and must be closed before its element is
            // destroyed.
            press.Reset();
            static_cast<void>(copy->DestroyElement(pressName.c_str()));
        }
        if (plat::Failed(copy->Commit(0))) return false;
        plat::StgMedium medium;
        medium.tymed = plat::TYMED_ISTORAGE;
        // Detach moves the only reference into the medium, so the storage is not released when
        // copy goes out of scope.
        medium.storage = copy.Detach();
        CacheData(embeddedObject_, &medium);
    }
    // From here on a missing or uncopied picture still gives true; false is kept for a null item
    // and for a failed storage copy.
    if (item->GetPresentation().tymed == plat::TYMED_NULL) return true;
    const plat::FormatEtc& pressFormat = item->GetPresentationFormat();
    // An icon is cached at once under its own format and never reaches stored_, so
    // GetStoredPresentation does not reflect it.
    if (pressFormat.aspect == plat::DVASPECT_ICON) {
        plat::StgMedium copy;
        if (plat::Failed(plat::DuplicateStgMedium(item->GetPresentation(), &copy))) return true;
        plat::FormatEtc description = pressFormat;
        description.targetDevice = nullptr;
        CacheData(pressFormat.format, &copy, &description);
        return true;
    }
    if (!CacheItemPresentation(item)) return true;
    const CSnapShotStore store;
    const uint32_t format = stored_.Format().format;
    const plat::FormatEtc description = store.DescriptionOf(format);
    DelayRenderData(format, &description);
    // The older snapshot form is offered only when the newer one is held, which matches the
    // conversion that RenderPresentation can do.
    if (format == snapShot32_) {
        const plat::FormatEtc older = store.DescriptionOf(snapShot_);
        DelayRenderData(snapShot_, &older);
    }
    // Passing CF_BITMAP makes OfferPictureFormats add the metafile picture and the DIB and then
    // return before it reaches the bitmap and palette.
    if (format == snapShot32_ || format == snapShot_) OfferPictureFormats(plat::CF_BITMAP);
    return true;
}

bool CDocDataSource::CacheItemPresentation(CVlClientItem* item) {
    plat::StgMedium copy;
    // The picture is duplicated before stored_ is touched, so a failure keeps the previous
    // picture.
    if (item == nullptr || plat::Failed(plat::DuplicateStgMedium(item->GetPresentation(), &copy))) return false;
    plat::FormatEtc format = item->GetPresentationFormat();
    format.targetDevice = nullptr;
    stored_.Set(format, copy);
    if (format.format == plat::CF_BITMAP && item->GetPalette() != 0) {
        // A bitmap's palette goes with it at once.
        plat::StgMedium palette;
        palette.tymed = plat::TYMED_GDI;
        // The cached medium needs a palette of its own because the item keeps the original. If
        // duplication gives 0, the picture is simply offered without a palette.
        palette.gdiObject = plat::gfx::DuplicateGdiPicture(item->GetPalette());
        const plat::FormatEtc paletteFormat = CSnapShotStore().DescriptionOf(plat::CF_PALETTE);
        if (palette.gdiObject != 0) CacheData(plat::CF_PALETTE, &palette, &paletteFormat);
    }
    return true;
}

// The argument names the form already held, which is left out of the offers. With CF_DIB, for
// example, the metafile picture and the bitmap are offered, and a palette if the test at the end
// allows it.
void CDocDataSource::OfferPictureFormats(uint32_t offered) {
    const CSnapShotStore store;
    for (const uint32_t format : {uint32_t{plat::CF_METAFILEPICT}, uint32_t{plat::CF_DIB}}) {
        if (format == offered) continue;
        const plat::FormatEtc description = store.DescriptionOf(format);
        DelayRenderData(format, &description);
    }
    if (offered == plat::CF_BITMAP) return;
    const plat::FormatEtc bitmap = store.DescriptionOf(plat::CF_BITMAP);
    DelayRenderData(plat::CF_BITMAP, &bitmap);
    // Copied only while none is stored, so later calls reuse the first copy. This reads through
    // item_, which is not owned and must still be alive.
    if (storedPalette_ == 0 && item_ != nullptr && item_->GetPalette() != 0) {
        storedPalette_ = plat::gfx::DuplicateGdiPicture(item_->GetPalette());
    }
    // A screen of 8 bits a pixel offers a palette even when none is stored; one of 24 bits does so
    // only with a stored palette.
    if (storedPalette_ != 0 || (kScreenBitsPerPixel >= 1 && kScreenBitsPerPixel <= 15)) {
        const plat::FormatEtc palette = store.DescriptionOf(plat::CF_PALETTE);
        DelayRenderData(plat::CF_PALETTE, &palette);
    }
}

bool CDocDataSource::RenderPresentation(const plat::FormatEtc& format, plat::StgMedium* medium) {
    if (medium == nullptr || !stored_.HasData()) return false;
    const CSnapShotStore store;
    const plat::FormatEtc& held = stored_.Format();
    const plat::StgMedium& source = stored_.Medium();
    const bool heldSnapShot = held.format == snapShot_ || held.format == snapShot32_;
    plat::FormatEtc out;
    // The held format is answered first by plain duplication, so the branches below deal only with
    // real conversions.
    if (format.format == held.format) return plat::Succeeded(plat::DuplicateStgMedium(source, medium));
    // Since the held format was answered above, the only picture that can pass this test is one
    // held as the older snapshot.
    if (format.format == snapShot32_) return heldSnapShot && store.RenderAsSnapShot32(held, source, &out, medium);
    if (format.format == snapShot_) return held.format == snapShot32_ && store.ToOle1Presentation(held, source, &out, medium);
    if (format.format == plat::CF_METAFILEPICT) return store.RenderAsMetafilePict(held, source, &out, medium);
    if (format.format == plat::CF_PALETTE) return RenderPalette(medium);
    if (format.format != plat::CF_DIB && format.format != plat::CF_BITMAP) return false;
    // A DIB and a device bitmap are made from the picture in its recorded form.
    plat::StgMedium recorded;
    if (!store.RenderAsSnapShot32(held, source, &out, &recorded)) return false;
    plat::GlobalBlock dib = SnapShot32ToDib(plat::GlobalBytes(recorded.hGlobal));
    // The DIB is a block of its own, so the recorded picture can go before the result is tested
    // and is freed on failure too.
    plat::ReleaseStgMedium(&recorded);
    if (!dib) return false;
    // The device bitmap is made from the DIB's bytes and outlives them; the block frees its memory
    // on return.
    if (format.format == plat::CF_BITMAP) return SetObjectMedium(medium, DibToBitmap(dib.Bytes()));
    SetMedium(medium, std::move(dib), plat::TYMED_HGLOBAL);
    return true;
}

// Tries sources in order: the stored palette, one derived from the held picture, then the screen
// default. A held device bitmap has no branch of its own, so without a stored palette it gets the
// screen default.
bool CDocDataSource::RenderPalette(plat::StgMedium* medium) const {
    if (medium == nullptr) return false;
    const plat::FormatEtc& held = stored_.Format();
    const plat::StgMedium& source = stored_.Medium();
    // Duplicated because the medium gives its palette away, while the stored one is still needed
    // for later requests and is deleted by the destructor.
    plat::gfx::GdiPictureHandle palette = storedPalette_ != 0 ? plat::gfx::DuplicateGdiPicture(storedPalette_) : 0;
    if (palette == 0 && stored_.HasData()) {
        if (held.format == plat::CF_METAFILEPICT) {
            palette = MetafilePictToPalette(source.hGlobal);
        } else if (held.format == plat::CF_DIB) {
            palette = DibToPalette(plat::GlobalBytes(source.hGlobal));
        } else if (held.format == plat::CF_ENHMETAFILE) {
            // An enhanced metafile is held as a GDI handle, so it is read from gdiObject rather
            // than hGlobal.
            palette = EnhMetafileToPalette(source.gdiObject);
        } else if (held.format == snapShot_ || held.format == snapShot32_) {
            const CSnapShotStore store;
            plat::FormatEtc out;
            plat::StgMedium recorded;
            if (store.RenderAsSnapShot32(held, source, &out, &recorded)) {
                // The temporary DIB block lives until the end of this statement, which keeps its
                // bytes valid while the palette is built.
                palette = DibToPalette(SnapShot32ToDib(plat::GlobalBytes(recorded.hGlobal)).Bytes());
                plat::ReleaseStgMedium(&recorded);
            }
        }
    }
    if (palette == 0) palette = CreateDefaultScreenPalette();
    return SetObjectMedium(medium, palette);
}

bool CDocDataSource::GetSaveObject(plat::ComPtr<plat::IMoniker>* object) {
    if (object != nullptr) object->Reset();
    return false;
}

bool CDocDataSource::SaveObjectToStream(plat::StgMedium* medium) {
    plat::ComPtr<plat::IMoniker> object;
    plat::CLSID classId{};
    // Both the answer and the pointer are checked, so an override that returns true without
    // setting an object still fails here.
    if (medium == nullptr || !GetSaveObject(&object) || !object || !GetClassId(&classId)) return false;
    plat::ComPtr<plat::IStream> made;
    // A stream in the medium is written in place. If the medium is marked as a stream but holds
    // null, a new one is made, as for any other kind.
    plat::IStream* stream = medium->tymed == plat::TYMED_ISTREAM ? medium->stream : nullptr;
    if (stream == nullptr) {
        if (plat::Failed(plat::CreateMemoryStream(made.Out()))) return false;
        stream = made.Get();
    }
    // The order is part of the format: a reader loads the moniker first and then the class
    // identifier that follows it.
    if (plat::Failed(plat::OleSaveToStream(object.Get(), stream)) || plat::Failed(plat::WriteClassStm(stream, classId))) {
        return false;
    }
    // The medium changes only when the stream was made here, and only after both writes succeeded.
    // On an earlier return made releases the new stream.
    if (made) {
        *medium = {};
        medium->tymed = plat::TYMED_ISTREAM;
        medium->stream = made.Detach();
    }
    return true;
}

}  // namespace vlk
