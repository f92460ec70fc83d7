// The client item's creations: by class, new, from a file, as a link to a file, from data and
// as a static picture from data, each on a new item in a storage of its own.
#include "control/core/olebase/vl_client_item.h"

#include "control/core/olebase/clip_data_object.h"
#include "control/core/olebase/presentation_formats.h"
#include "control/core/olebase/vl_client_doc.h"
#include "platform/objects/ole_data_objects.h"
#include "platform/objects/ole_file_objects.h"
#include "platform/objects/ole_persistence.h"

namespace vlk {
namespace {

// The presentation a class's object is asked for: the caller's format, else the class's own.
plat::FormatEtc FormatForClass(const plat::CLSID& clsid, const plat::FormatEtc* given) {
    // A format from the caller is used whole, aspect and medium included, and the class is
    // consulted only when none is given.
    if (given != nullptr) return *given;
    return CPresentationFormats().ChooseFormat(clsid);
}

}  // namespace

// Picks the picture format before any object exists, so it has only the file's class to go by. A
// failed class lookup is not an error here; it ends in the content metafile picture like the rest.
plat::FormatEtc CVlClientItem::FormatForFile(const char16_t* path, const plat::FormatEtc* given) {
    if (given != nullptr) return *given;
    plat::CLSID clsid{};
    if (plat::Succeeded(plat::GetClassFile(path, &clsid))) {
        const CPresentationFormats formats;
        const plat::FormatEtc chosen = formats.ChooseFormat(clsid);
        // The class's choice counts only when it is one of the two snapshot formats. A class for
        // which ChooseFormat answers CF_DIB, for instance, still falls through to the metafile
        // picture.
        if (chosen.format == formats.FormatFromName(u"VLSnapShot") || chosen.format == formats.FormatFromName(u"VLSnapShot32")) {
            return chosen;
        }
    }
    return MetafilePictureFormat(plat::DVASPECT_CONTENT);
}

// Each creation runs this before it asks OLE for an object, since the object is created straight
// into storage_. A missing storage is reported as E_OUTOFMEMORY, and the creation stops there.
plat::HRESULT CVlClientItem::NumberAndStore() {
    SetItemNumber(NewItemNumber());
    storage_ = CreateItemStorage();
    return storage_ ? plat::S_OK : plat::E_OUTOFMEMORY;
}

// The caller must have set presentationFormat_ first, because its address goes to OleCreate. On
// failure object_ and itemType_ keep their former values, so the type is set to embedded only
// together with a real object.
plat::HRESULT CVlClientItem::CreateInNewStorage(const plat::CLSID& clsid, uint32_t render) {
    if (const plat::HRESULT hr = NumberAndStore(); plat::Failed(hr)) return hr;
    plat::IOleObject* created = nullptr;
    const plat::HRESULT hr = plat::OleCreate(clsid, plat::IID_IOleObject, render, &presentationFormat_, GetClientSite(),
                                             storage_.Get(), reinterpret_cast<void**>(&created));
    if (plat::Failed(hr)) return hr;
    // Attach takes over the reference that OleCreate returned; an ordinary assignment would add a
    // second one that nothing releases.
    object_ = plat::ComPtr<plat::IOleObject>::Attach(created);
    itemType_ = kEmbeddedType;
    return plat::S_OK;
}

// An empty class is accepted as nothing to do and gives S_OK with no object, number or storage,
// whereas CreateNewItem refuses it with E_INVALIDARG.
plat::HRESULT CVlClientItem::CreateFromClass(const plat::CLSID& clsid, bool activate, const plat::StgMedium* icon) {
    if (clsid == plat::GUID_NULL) return plat::S_OK;
    // With an icon the class is not asked for its format. The metafile format set here serves only
    // for the creation, as SetIconPresentation then replaces it with the icon aspect.
    presentationFormat_ = icon != nullptr ? MetafilePictureFormat(plat::DVASPECT_CONTENT) : FormatForClass(clsid, nullptr);
    if (const plat::HRESULT hr = CreateInNewStorage(clsid, plat::OLERENDER_DRAW); plat::Failed(hr)) {
        // Only E_NOINTERFACE is translated, to E_OUTOFMEMORY; other failures reach the caller as
        // OLE gave them.
        return hr == plat::E_NOINTERFACE ? plat::E_OUTOFMEMORY : hr;
    }
    if (!FinishCreate(plat::S_OK)) return plat::E_OUTOFMEMORY;
    if (icon != nullptr) {
        SetIconPresentation(icon);
    } else {
        // The first argument keeps the object running after the fetch, ready for a verb. The
        // status is dropped, so an object that has no picture yet still counts as created.
        static_cast<void>(UpdatePresentation(false, true, plat::OLECLOSE_NOSAVE));
        UpdateExtentsFromObject();
    }
    if (!activate) return plat::S_OK;
    // An object marked OLEMISC_NOUIACTIVATE must not be given a user interface, so it is activated
    // in place only. The verb's status becomes the result of the whole creation.
    const bool noUserInterface = (GetMiscStatus() & plat::OLEMISC_NOUIACTIVATE) != 0;
    return RunVerb(noUserInterface ? plat::OLEIVERB_INPLACEACTIVATE : plat::OLEIVERB_UIACTIVATE);
}

// Unlike CreateFromClass this honours a format from the caller, asks OLE to cache no picture
// (OLERENDER_NONE) because the item fetches its own, and lets a failed fetch fail the creation.
plat::HRESULT CVlClientItem::CreateNewItem(const plat::CLSID& clsid, const plat::FormatEtc* format, bool activate,
                                           const plat::StgMedium* icon) {
    if (clsid == plat::GUID_NULL) return plat::E_INVALIDARG;
    presentationFormat_ = FormatForClass(clsid, format);
    const plat::HRESULT hr = CreateInNewStorage(clsid, plat::OLERENDER_NONE);
    // FinishCreate is given the status even when the creation failed. The creation's own error
    // takes precedence, and E_OUTOFMEMORY is returned only when OLE succeeded but FinishCreate did
    // not.
    if (!FinishCreate(hr)) return plat::Failed(hr) ? hr : plat::E_OUTOFMEMORY;
    if (icon != nullptr) {
        SetIconPresentation(icon);
    } else {
        // OLE_E_BLANK means that the object ran but gave no picture, which is acceptable for a
        // new, empty object. Other failures, such as one from OleRun, end the creation.
        if (const plat::HRESULT update = UpdatePresentation(false, true, plat::OLECLOSE_NOSAVE);
            plat::Failed(update) && update != plat::OLE_E_BLANK) {
            return update;
        }
        // One short side is enough to distrust the extent read from the picture; the object is
        // then asked for its own, and left running.
        if (extent_.width < kSmallExtent || extent_.height < kSmallExtent) {
            static_cast<void>(UpdateExtentFromObject(true, false, true));
        }
    }
    // Showing the object may change its size, so the extent is read once more. A failed verb skips
    // this and does not fail the creation.
    if (activate && plat::Succeeded(RunVerb(plat::OLEIVERB_SHOW))) {
        static_cast<void>(UpdateExtentFromObject(true, false, true));
    }
    changed_ = true;
    return plat::S_OK;
}

// The data is asked which presentation it offers only when the caller names no format; if it
// offers none, the content metafile picture is tried.
plat::FormatEtc CVlClientItem::FormatForData(plat::IDataObject* data, const plat::FormatEtc* given) {
    if (given != nullptr) return *given;
    CClipDataObject offered;
    offered.Attach(data);
    plat::FormatEtc chosen;
    return offered.GetPresentationFormat(&chosen) ? chosen : MetafilePictureFormat(plat::DVASPECT_CONTENT);
}

// Tries up to three formats in order: the chosen one, the content metafile and the icon metafile.
// Data offering only an icon, asked for CF_DIB, fails twice and succeeds at the third, which also
// turns the draw aspect to icon.
bool CVlClientItem::TakePresentationForData(plat::IDataObject* data, const plat::FormatEtc* format) {
    presentationFormat_ = FormatForData(data, format);
    if (presentationFormat_.aspect == plat::DVASPECT_ICON) drawAspect_ = plat::DVASPECT_ICON;
    if (TakePresentationFrom(data, presentationFormat_)) return true;
    // TakePresentationFrom changes presentationFormat_ only on success, so this still tests the
    // format that has just failed and avoids a content retry when that was already a metafile.
    if (presentationFormat_.format != plat::CF_METAFILEPICT &&
        TakePresentationFrom(data, MetafilePictureFormat(plat::DVASPECT_CONTENT))) {
        return true;
    }
    if (!TakePresentationFrom(data, MetafilePictureFormat(plat::DVASPECT_ICON))) return false;
    drawAspect_ = plat::DVASPECT_ICON;
    return true;
}

plat::HRESULT CVlClientItem::CreateFromData(plat::IDataObject* data, const plat::FormatEtc* format,
                                            const plat::StgMedium* icon) {
    return CreateThroughData(data, format, icon, plat::OleCreateFromData, kEmbeddedType);
}

plat::HRESULT CVlClientItem::CreateLinkFromData(plat::IDataObject* data, const plat::FormatEtc* format,
                                                const plat::StgMedium* icon) {
    return CreateThroughData(data, format, icon, plat::OleCreateLinkFromData, kLinkType);
}

// Shared by embedding and linking, which differ only in the OLE function passed as create and in
// the type recorded on success.
plat::HRESULT CVlClientItem::CreateThroughData(plat::IDataObject* data, const plat::FormatEtc* format,
                                               const plat::StgMedium* icon, DataObjectCreator create, int32_t type) {
    if (data == nullptr) return plat::E_INVALIDARG;
    // The picture is taken before a number or storage is used up, so data without a usable picture
    // is turned away early. With an icon no picture is needed from the data, only a format for the
    // creation.
    if (icon == nullptr && !TakePresentationForData(data, format)) return plat::OLE_E_BLANK;
    if (icon != nullptr) presentationFormat_ = FormatForData(data, format);
    if (const plat::HRESULT hr = NumberAndStore(); plat::Failed(hr)) return hr;
    plat::IOleObject* created = nullptr;
    const plat::HRESULT made = create(data, plat::IID_IOleObject, plat::OLERENDER_NONE, &presentationFormat_,
                                      GetClientSite(), storage_.Get(), reinterpret_cast<void**>(&created));
    object_ = plat::ComPtr<plat::IOleObject>::Attach(created);
    if (plat::Succeeded(made)) itemType_ = type;
    if (!FinishCreate(made)) return plat::Failed(made) ? made : plat::E_OUTOFMEMORY;
    if (icon != nullptr) {
        SetIconPresentation(icon);
    } else if (plat::OleIsRunning(object_.Get()) && presentationFormat_.format == plat::CF_METAFILEPICT) {
        // Refetches the metafile from the live object. It is not closed afterwards despite the
        // first argument, since UpdatePresentation closes only an object that it started itself.
        static_cast<void>(UpdatePresentation(true, true, plat::OLECLOSE_NOSAVE));
    }
    // The picture decides the result: an object may have been created and the call still answers
    // OLE_E_BLANK.
    return presentation_.tymed != plat::TYMED_NULL ? plat::S_OK : plat::OLE_E_BLANK;
}

// The common end of embedding a file and linking to one. No data object supplied a picture
// beforehand, so it must come from the icon or from running the new object.
plat::HRESULT CVlClientItem::FinishFileCreation(plat::HRESULT made, const plat::StgMedium* icon) {
    if (!FinishCreate(made)) return plat::Failed(made) ? made : plat::E_OUTOFMEMORY;
    if (icon != nullptr) {
        SetIconPresentation(icon);
        return plat::S_OK;
    }
    static_cast<void>(UpdatePresentation(true, true, plat::OLECLOSE_NOSAVE));
    // The dropped status above is no proof of a picture, so the medium itself is tested. Without
    // one, an object still running is closed unsaved.
    if (presentation_.tymed != plat::TYMED_NULL) return plat::S_OK;
    if (plat::OleIsRunning(object_.Get())) static_cast<void>(Close(plat::OLECLOSE_NOSAVE));
    return plat::OLE_E_BLANK;
}

plat::HRESULT CVlClientItem::CreateFromFile(const char16_t* path, const plat::FormatEtc* format,
                                            const plat::StgMedium* icon) {
    if (path == nullptr) return plat::E_INVALIDARG;
    presentationFormat_ = FormatForFile(path, format);
    if (const plat::HRESULT hr = NumberAndStore(); plat::Failed(hr)) return hr;
    plat::IOleObject* created = nullptr;
    const plat::HRESULT made =
        plat::OleCreateFromFile(plat::GUID_NULL, path, plat::IID_IOleObject, plat::OLERENDER_NONE, &presentationFormat_,
                                GetClientSite(), storage_.Get(), reinterpret_cast<void**>(&created));
    object_ = plat::ComPtr<plat::IOleObject>::Attach(created);
    if (plat::Succeeded(made)) itemType_ = kEmbeddedType;
    return FinishFileCreation(made, icon);
}

plat::HRESULT CVlClientItem::CreateLinkToFile(const char16_t* path, const plat::FormatEtc* format,
                                              const plat::StgMedium* icon) {
    if (path == nullptr) return plat::E_INVALIDARG;
    plat::CLSID clsid{};
    // A link needs a file whose class is known, so this is checked before a number and a storage
    // are taken. CreateFromFile makes no such demand.
    if (plat::Failed(plat::GetClassFile(path, &clsid))) return plat::CO_E_APPNOTFOUND;
    presentationFormat_ = FormatForFile(path, format);
    if (const plat::HRESULT hr = NumberAndStore(); plat::Failed(hr)) return hr;
    plat::IOleObject* created = nullptr;
    const plat::HRESULT made =
        plat::OleCreateLinkToFile(path, plat::IID_IOleObject, plat::OLERENDER_NONE, &presentationFormat_, GetClientSite(),
                                  storage_.Get(), reinterpret_cast<void**>(&created));
    object_ = plat::ComPtr<plat::IOleObject>::Attach(created);
    if (plat::Succeeded(made)) itemType_ = kLinkType;
    return FinishFileCreation(made, icon);
}

// A static item has no object behind it, so FinishCreate is not run and the loaded state is set
// here directly. The format is required, and there is no fallback to another one.
plat::HRESULT CVlClientItem::CreateStaticFromData(plat::IDataObject* data, const plat::FormatEtc* format) {
    if (data == nullptr || format == nullptr) return plat::E_INVALIDARG;
    // No device bitmaps live here: a bitmap is asked for as the DIB it would be made into.
    plat::FormatEtc wanted = *format;
    if (wanted.format == plat::CF_BITMAP) wanted = plat::FormatEtc{plat::CF_DIB, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL};
    presentationFormat_ = wanted;
    if (const plat::HRESULT hr = NumberAndStore(); plat::Failed(hr)) return hr;
    itemType_ = kStaticType;
    if (!TakePresentationFrom(data, wanted)) return plat::OLE_E_BLANK;
    SetItemState(kLoadedState);
    return plat::S_OK;
}

}  // namespace vlk
