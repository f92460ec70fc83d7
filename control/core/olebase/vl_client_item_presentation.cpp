// The client item's presentation: fetched from the object, kept with its extent, changed by the
// object's data notices, drawn.

#include <new>

#include "control/core/olebase/gdi_picture_conversions.h"
#include "control/core/olebase/ole_query.h"
#include "control/core/olebase/snapshot_store.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/picture_block.h"
#include "platform/objects/ole_persistence.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

// The draw cache is derived from the presentation, so both must go together; otherwise Draw would
// go on showing the old picture.
void CVlClientItem::ReleasePresentation() {
    ReleaseDrawCache();
    plat::ReleaseStgMedium(&presentation_);
}

void CVlClientItem::ReleaseDrawCache() const {
    drawPicture_.reset();
    plat::ReleaseStgMedium(&drawCache_);
    // Resetting the medium to TYMED_NULL is what tells DrawCachePicture to render it again.
    drawCache_ = {};
}

// Builds in two steps, each kept: the presentation is rendered to a 32-bit snapshot block, and the
// block is read as a picture. The pointer returned stays the item's and is valid only until the
// draw cache is released.
const plat::gfx::Picture* CVlClientItem::DrawCachePicture() const {
    if (drawPicture_) return drawPicture_.get();
    if (presentation_.tymed == plat::TYMED_NULL) return nullptr;
    if (drawCache_.tymed == plat::TYMED_NULL) {
        plat::FormatEtc format;
        plat::StgMedium medium;
        // A failed rendering stores nothing, so the next draw tries again.
        if (!CSnapShotStore().RenderAsSnapShot32(presentationFormat_, presentation_, &format, &medium)) return nullptr;
        drawCacheFormat_ = format;
        drawCache_ = medium;
    }
    try {
        drawPicture_ = plat::gfx::PictureOfBlock(plat::GlobalBytes(drawCache_.hGlobal));
    } catch (const std::bad_alloc&) {
        // Running out of memory costs only this draw: the rendered block stays in drawCache_, and
        // a later call starts from it.
        drawPicture_.reset();
    }
    return drawPicture_.get();
}

// Takes ownership of the medium: with releaseObject cleared, a later ReleaseStgMedium frees the
// handle itself. presentationFormat_ must already describe the medium, since the extent is read
// through it. Extent listeners are not told.
void CVlClientItem::SetPresentation(const plat::StgMedium& medium) {
    ReleasePresentation();
    presentation_ = medium;
    presentation_.releaseObject = nullptr;
    static_cast<void>(UpdateExtentFromPresentation(false));
}

// On failure the former format and picture both stay, which lets TakePresentationForData try one
// format after another.
bool CVlClientItem::TakePresentationFrom(plat::IDataObject* data, const plat::FormatEtc& format) {
    plat::StgMedium medium;
    if (data == nullptr || plat::Failed(data->GetData(format, &medium)) || medium.tymed == plat::TYMED_NULL) return false;
    // Set before SetPresentation, which reads the new picture's extent by this format.
    presentationFormat_ = format;
    SetPresentation(medium);
    return true;
}

// Fetches a fresh picture from the object, running it if necessary. The old picture is released
// only once a new one has arrived. S_OK means that GetData succeeded, not that a picture is held,
// so callers that need one test presentation_.tymed.
plat::HRESULT CVlClientItem::UpdatePresentation(bool closeAfter, bool preferPresentationExtent, uint32_t closeOption) {
    if (GetClientDoc() == nullptr || !object_) return plat::E_UNEXPECTED;
    if (!dataObject_) dataObject_ = QueryInterfaceOrNull<plat::IDataObject>(object_.Get(), plat::IID_IDataObject);
    if (!dataObject_) return plat::E_UNEXPECTED;
    // Comes before GetData because SetDataAdvise can put a target device into presentationFormat_.
    // A refused advise does not prevent the fetch.
    if (dataConnection_ == 0) static_cast<void>(SetDataAdvise());
    bool startedHere = false;
    if (!plat::OleIsRunning(object_.Get())) {
        if (const plat::HRESULT hr = plat::OleRun(object_.Get()); plat::Failed(hr)) return hr;
        // Remembered so that only an object started by this call is closed at the end; one that
        // was already running may be in use.
        startedHere = true;
    }
    plat::StgMedium medium;
    plat::HRESULT got = dataObject_->GetData(presentationFormat_, &medium);
    // An object that cannot render for the target device is asked again without one.
    if (plat::Failed(got) && presentationFormat_.targetDevice != nullptr) {
        presentationFormat_.targetDevice = nullptr;
        got = dataObject_->GetData(presentationFormat_, &medium);
        static_cast<void>(SetDataAdvise());
    }
    if (plat::Succeeded(got) && medium.tymed != plat::TYMED_NULL) {
        ReleasePresentation();
        presentation_ = medium;
        presentation_.releaseObject = nullptr;
        GivePaletteToBitmap();
        // The flag chooses whose size is tried first, the picture's or the object's; the other is
        // the fallback. The width is tested too, because UpdateExtentFromObject ignores a size
        // with a zero side and still reports success.
        if (preferPresentationExtent) {
            if (!UpdateExtentFromPresentation(true)) static_cast<void>(UpdateExtentFromObject(true, false, true));
        } else if (plat::Failed(UpdateExtentFromObject(true, false, true)) || extent_.width == 0) {
            static_cast<void>(UpdateExtentFromPresentation(true));
        }
    }
    if (startedHere && closeAfter) static_cast<void>(object_->Close(closeOption));
    return plat::Succeeded(got) ? plat::S_OK : plat::OLE_E_BLANK;
}

// Has the object bring itself up to date first and then refetches the picture without closing it.
// The result is that of the object's Update; a failed fetch is not reported.
plat::HRESULT CVlClientItem::UpdatePresentation(uint32_t /*flags*/) {
    if (!object_ || GetDocument() == nullptr) return plat::E_UNEXPECTED;
    if (!dataObject_) dataObject_ = QueryInterfaceOrNull<plat::IDataObject>(object_.Get(), plat::IID_IDataObject);
    if (!dataObject_) return plat::E_NOINTERFACE;
    const plat::HRESULT hr = object_->Update();
    if (plat::Succeeded(hr)) static_cast<void>(UpdatePresentation(false, true, plat::OLECLOSE_NOSAVE));
    return hr;
}

// A static item has no object to ask and gives OLE_E_STATIC. An icon keeps the extent of its own
// picture, so the content's size is not read and S_OK is returned.
plat::HRESULT CVlClientItem::UpdateExtentFromObject(bool run, bool closeAfter, bool notify) {
    if (itemType_ == kStaticType) return plat::OLE_E_STATIC;
    if (drawAspect_ == plat::DVASPECT_ICON) return plat::S_OK;
    if (!object_) return plat::E_UNEXPECTED;
    bool startedHere = false;
    if (!plat::OleIsRunning(object_.Get())) {
        // Without leave to run the object, the known extent stands and this counts as success.
        if (!run) return plat::S_OK;
        startedHere = plat::Succeeded(plat::OleRun(object_.Get()));
    }
    plat::gfx::Size size;
    const plat::HRESULT hr = object_->GetExtent(drawAspect_, &size);
    // A size with a zero side never replaces the known extent, and an unchanged size causes no
    // notice. With 0 by 500 reported, extent_ stays as it was.
    if (plat::Succeeded(hr) && size.width != 0 && size.height != 0 && size != extent_) {
        extent_ = size;
        if (notify) UpdateExtentsFromObject();
    }
    if (startedHere && closeAfter) static_cast<void>(object_->Close(plat::OLECLOSE_SAVEIFDIRTY));
    return plat::Failed(hr) ? hr : plat::S_OK;
}

// The result says whether the picture's extent could be read, not whether it changed; a notice
// goes out only on a change.
bool CVlClientItem::UpdateExtentFromPresentation(bool notify) {
    plat::gfx::Size extent;
    if (!CSnapShotStore().GetExtent(presentationFormat_, presentation_, &extent)) return false;
    if (extent != extent_) {
        extent_ = extent;
        if (notify) UpdateExtentsFromObject();
    }
    return true;
}

// Turns the item into one shown as an icon and takes ownership of the medium's handle. With a null
// picture the present one is kept, and only its format and aspect are changed.
int32_t CVlClientItem::SetIconPresentation(const plat::StgMedium* iconPicture) {
    presentationFormat_ = plat::FormatEtc{plat::CF_METAFILEPICT, plat::DVASPECT_ICON, -1, plat::TYMED_MFPICT};
    if (iconPicture != nullptr) {
        ReleasePresentation();
        presentation_ = *iconPicture;
        presentation_.releaseObject = nullptr;
    }
    drawAspect_ = plat::DVASPECT_ICON;
    // Content notices are of no use to an icon, so the advise is ended, while dataObject_ is still
    // there to end it with.
    if (dataObject_ && dataConnection_ != 0) static_cast<void>(dataObject_->DUnadvise(dataConnection_));
    dataConnection_ = 0;
    dataObject_.Reset();
    static_cast<void>(UpdateExtentFromPresentation(true));
    return 1;
}

// Sources are tried in order: the live object on a printer page or when active with its user
// interface, then the kept picture, and last the object again. An empty rectangle draws nothing
// and gives false.
bool CVlClientItem::Draw(plat::gfx::Device& device, const plat::gfx::Rect& bounds) const {
    if (bounds.Width() <= 0 || bounds.Height() <= 0) return false;
    // On a printer page a loaded object of the content aspect draws itself first, so that its
    // shapes and text reach the page as such (a page takes a picture as pixels).
    if (device.Kind() == plat::gfx::DeviceKind::kPrinterPage && object_ && itemType_ != kStaticType &&
        drawAspect_ == plat::DVASPECT_CONTENT && plat::Succeeded(plat::OleDraw(object_.Get(), drawAspect_, device, bounds))) {
        return true;
    }
    // In the window an object active with its user interface draws itself as it stands (with
    // what it shows only there, as its selection), not its kept picture.
    const bool window = device.Kind() == plat::gfx::DeviceKind::kScreen || device.Kind() == plat::gfx::DeviceKind::kBitmap;
    if (window && object_ && GetItemState() == kActiveUIState && drawAspect_ == plat::DVASPECT_CONTENT &&
        plat::Succeeded(plat::OleDraw(object_.Get(), drawAspect_, device, bounds))) {
        return true;
    }
    // A metafile is drawn directly, without the draw cache. If it cannot be read, control falls to
    // the object below; once a picture is found, the device's answer is final.
    if (presentation_.tymed == plat::TYMED_MFPICT) {
        const auto pict = plat::gfx::ReadMetafilePictBlock(presentation_.hGlobal);
        const auto picture = pict ? plat::gfx::GetMetafile(pict->metafile) : nullptr;
        if (picture) return device.DrawPicture(bounds, *picture);
    } else if (const plat::gfx::Picture* picture = DrawCachePicture()) {
        return device.DrawPicture(bounds, *picture);
    }
    return object_ && plat::Succeeded(plat::OleDraw(object_.Get(), drawAspect_, device, bounds));
}

void CVlClientItem::GivePaletteToBitmap() {
    // The palette is made once and kept for later bitmaps.
    if (presentationFormat_.format == plat::CF_BITMAP && palette_ == 0) palette_ = CreateSystemPalette();
}

// The item owns its palette, so the old one is deleted on replacement. Setting the same handle
// again must not delete it, hence the comparison.
void CVlClientItem::SetPalette(plat::gfx::GdiPictureHandle palette) {
    if (palette_ != 0 && palette_ != palette) static_cast<void>(plat::gfx::DeleteGdiPicture(palette_));
    palette_ = palette;
}

void CVlClientItem::OnDataChange(const plat::FormatEtc& format, const plat::StgMedium& medium) {
    if (deleted_ || hidden_ || format.tymed == 0 || medium.tymed == plat::TYMED_NULL) return;
    // Tymed values are bit flags, so the medium need only be one of those the format allows: 33
    // (HGLOBAL and MFPICT) accepts a medium of 32. Notices are also ignored for icons and during a
    // save.
    if ((format.tymed & medium.tymed) == 0 || presentationFormat_.aspect == plat::DVASPECT_ICON || saving_) return;
    // A link takes new data only while its updating is on and it is not locked.
    if (itemType_ == kLinkType && (!linkUpdate_ || linkLocked_)) return;
    plat::StgMedium copy;
    // The medium of a notice belongs to its sender, so the item keeps a copy. It is made before
    // the old picture is released, so a failed copy leaves that picture in place.
    if (plat::Failed(plat::DuplicateStgMedium(medium, &copy))) return;
    dirty_ = true;
    GivePaletteToBitmap();
    ReleasePresentation();
    presentation_ = copy;
    static_cast<void>(UpdateExtentFromPresentation(true));
    OnChange(kChanged, 0);
}

// Only kSaved has an effect past the checks: it fetches a picture if none is held and clears
// changed_. Nothing happens for a deleted item, without an owner control or while the container is
// ending in-place activation.
void CVlClientItem::OnChange(int32_t code, uint32_t /*parameter*/) {
    if (deleted_) return;
    const CVlClientDoc* document = GetClientDoc();
    if (document == nullptr || document->GetOwnerControl() == nullptr) return;
    if (const IItemContainer* container = GetContainer(); container != nullptr && container->IsEndingInPlace()) return;
    if (code != kSaved) return;
    if (presentation_.tymed == plat::TYMED_NULL) static_cast<void>(UpdatePresentation(true, true, plat::OLECLOSE_NOSAVE));
    changed_ = false;
}

}  // namespace vlk
