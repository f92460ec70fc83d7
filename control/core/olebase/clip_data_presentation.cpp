// The incoming data object's side of an offered object's picture: which format it is fetched
// in, and the fetch into media the document owns.
#include <optional>

#include "control/core/olebase/clip_data_object.h"
#include "control/core/olebase/gdi_picture_conversions.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/olebase/presentation_formats.h"
#include "control/core/olebase/snapshot_block.h"
#include "control/core/olebase/snapshot_store.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

// A missing block and one that ReadObjectDescriptor rejects both come back as nullopt, so callers
// need only one test. Nothing is kept between calls: each caller fetches and reads the descriptor
// again.
std::optional<ObjectDescriptor> DescriptorOf(const CClipDataObject& data) {
    const plat::GlobalBlock block(data.GetGlobalData(data.ObjectDescriptorFormat()));
    return block ? ReadObjectDescriptor(block.Bytes()) : std::nullopt;
}

}  // namespace

bool CClipDataObject::IsIconAspect() const {
    const std::optional<ObjectDescriptor> descriptor = DescriptorOf(*this);
    return descriptor && descriptor->drawAspect == plat::DVASPECT_ICON;
}

bool CClipDataObject::GetObjectClassId(plat::CLSID* classId) const {
    const std::optional<ObjectDescriptor> descriptor = DescriptorOf(*this);
    // On failure the caller's identifier is left as it was, unlike the fetching methods below,
    // which clear their medium first.
    if (classId == nullptr || !descriptor) return false;
    *classId = descriptor->classId;
    return true;
}

bool CClipDataObject::GetPresentationFormat(plat::FormatEtc* format) {
    if (format == nullptr) return false;
    if (DataObject() == nullptr && !AttachClipboard()) return false;
    // Tested again after attaching because the probing loop below calls through this pointer
    // directly.
    if (DataObject() == nullptr) return false;
    // The icon test comes before the class test: an object shown as an icon usually names its
    // class too, and would otherwise get the class's format instead of the icon's metafile
    // picture.
    if (IsIconAspect()) {
        *format = {plat::CF_METAFILEPICT, plat::DVASPECT_ICON, -1, plat::TYMED_MFPICT};
        return true;
    }
    // The class's format is chosen without asking the source whether it offers it, so true here
    // does not promise that the fetch will succeed.
    if (plat::CLSID classId{}; GetObjectClassId(&classId)) {
        *format = CPresentationFormats().ChooseFormat(classId);
        return true;
    }
    const CSnapShotStore store;
    // The order is the preference. A source that offers both a DIB and a bitmap but no metafile
    // picture yields CF_DIB, because the loop stops at the first format the source accepts.
    for (const uint32_t offered : {plat::CF_METAFILEPICT, plat::CF_DIB, plat::CF_BITMAP}) {
        const plat::FormatEtc description = store.DescriptionOf(offered);
        if (plat::Succeeded(DataObject()->QueryGetData(description))) {
            *format = description;
            return true;
        }
    }
    return false;
}

bool CClipDataObject::GetDataCopy(const plat::FormatEtc& format, plat::StgMedium* medium) const {
    if (medium == nullptr) return false;
    *medium = {};
    plat::StgMedium got;
    if (!GetData(format.format, &got, &format)) return false;
    // With no release object the receiver owns the contents, so the structure is handed on as it
    // is. Releasing got as well would free what the caller now holds.
    if (got.releaseObject == nullptr) {
        *medium = got;
        return true;
    }
    // A medium that its giver releases is copied, so that the caller owns what it holds.
    const bool copied = plat::Succeeded(plat::DuplicateStgMedium(got, medium));
    // Released whether or not the duplication worked, since the giver's medium is finished with
    // either way.
    plat::ReleaseStgMedium(&got);
    return copied;
}

bool CClipDataObject::GetPalette(plat::gfx::GdiPictureHandle* palette) const {
    if (palette == nullptr) return false;
    *palette = 0;
    plat::StgMedium medium;
    if (!GetDataCopy({plat::CF_PALETTE, plat::DVASPECT_CONTENT, -1, plat::TYMED_GDI}, &medium)) return false;
    // The copy already belongs to this method, so an object that turns out not to be a palette
    // must be freed here before answering false.
    if (medium.tymed != plat::TYMED_GDI || plat::gfx::GetPalette(medium.gdiObject) == nullptr) {
        plat::ReleaseStgMedium(&medium);
        return false;
    }
    *palette = medium.gdiObject;
    return true;
}

// Runs the steps shared by both public fetches: clear the outputs, get the palette, call fetch for
// the picture, then derive the recorded form and the extent. The fetch reports in its first
// argument the format it really delivered, and the later steps rely on that rather than on the
// format asked for.
template <class Fetch>
bool CClipDataObject::FetchPresentation(Fetch fetch, plat::StgMedium* medium, plat::gfx::Size* size,
                                        plat::gfx::GdiPictureHandle* palette, plat::FormatEtc* recordedFormat,
                                        plat::StgMedium* recorded) const {
    if (medium == nullptr) return false;
    *medium = {};
    // Cleared before anything can fail, so that the cleanup below releases either an empty medium
    // or one filled here.
    if (recorded != nullptr) *recorded = {};
    const CSnapShotStore store;
    plat::gfx::GdiPictureHandle offered = 0;
    if (palette != nullptr) {
        *palette = 0;
        static_cast<void>(GetPalette(&offered));  // a picture without a palette is no failure
    }
    plat::FormatEtc got;
    bool done = fetch(&got, medium);
    if (done && recorded != nullptr) {
        plat::FormatEtc out;
        // Asking for a recorded picture without a place for its format counts as a failure and
        // undoes the whole fetch.
        done = recordedFormat != nullptr && store.RenderAsSnapShot32(got, *medium, &out, recorded);
        if (done) *recordedFormat = out;
    }
    if (done && size != nullptr) done = store.GetExtent(got, *medium, size);
    if (!done) {
        // The palette is still held only in the local handle at this point, so the caller's handle
        // stays 0 on failure.
        static_cast<void>(plat::gfx::DeleteGdiPicture(offered));
        plat::ReleaseStgMedium(medium);
        if (recorded != nullptr) plat::ReleaseStgMedium(recorded);
        return false;
    }
    if (palette != nullptr) *palette = offered;
    return true;
}

bool CClipDataObject::GetPresentation(const plat::FormatEtc& format, plat::StgMedium* medium, plat::gfx::Size* size,
                                      plat::gfx::GdiPictureHandle* palette, plat::FormatEtc* recordedFormat,
                                      plat::StgMedium* recorded) const {
    return FetchPresentation(
        [&](plat::FormatEtc* got, plat::StgMedium* out) {
            *got = format;
            return GetDataCopy(format, out);
        },
        medium, size, palette, recordedFormat, recorded);
}

bool CClipDataObject::GetPresentationAsDib(plat::FormatEtc* format, plat::StgMedium* medium, plat::gfx::Size* size,
                                           plat::gfx::GdiPictureHandle* palette, plat::FormatEtc* recordedFormat,
                                           plat::StgMedium* recorded) const {
    if (format == nullptr) return false;
    const CSnapShotStore store;
    // A format other than CF_BITMAP is fetched unchanged. For CF_BITMAP the source's own DIB is
    // tried first, and only if that fails is the device bitmap fetched and converted.
    const bool done = FetchPresentation(
        [&](plat::FormatEtc* got, plat::StgMedium* out) {
            *got = *format;
            if (format->format != plat::CF_BITMAP) return GetDataCopy(*format, out);
            *got = store.DescriptionOf(plat::CF_DIB);
            if (GetDataCopy(*got, out)) return true;
            plat::StgMedium bitmap;
            if (!GetDataCopy(*format, &bitmap)) return false;
            plat::GlobalBlock dib = bitmap.tymed == plat::TYMED_GDI ? BitmapToDib(bitmap.gdiObject) : plat::GlobalBlock();
            // The conversion result is a separate block, so the bitmap is let go before the result
            // is tested and both outcomes free it.
            plat::ReleaseStgMedium(&bitmap);
            if (!dib) return false;
            *out = {};
            out->tymed = plat::TYMED_HGLOBAL;
            // Release passes the memory from the block to the medium; otherwise the block would
            // free it on leaving the lambda.
            out->hGlobal = dib.Release();
            return true;
        },
        medium, size, palette, recordedFormat, recorded);
    // Changed only after success, so a failed call leaves the caller's format at CF_BITMAP. The
    // lambda also reads this format, so it must not change earlier.
    if (done && format->format == plat::CF_BITMAP) *format = store.DescriptionOf(plat::CF_DIB);
    return done;
}

}  // namespace vlk
