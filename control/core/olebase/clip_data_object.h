#pragma once
// The data object through which the control receives data from the clipboard or a drop: it knows
// the OLE transfer formats, tells whether the data can become a linked item, an embedded item
// or a static picture, and fetches the offered object's picture in a form the document owns
// (clip_data_presentation.cpp). Format descriptions carry no target device here, so a fetch is
// never retried without one. The platform is of the Windows NT kind: the icon aspect and the
// class come from the "Object Descriptor".

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/gfx/device_bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/transfer/ole_data_object.h"

namespace vlk {

class CClipDataObject : public plat::COleDataObject {
public:
    // What the data may become.
    enum Kind : int32_t { kLink = 1, kEmbedding = 2, kStaticPicture = 3 };

    // Registers the ten OLE transfer formats.
    CClipDataObject();

    // 1 when the data can become an item of that kind; 0 otherwise and for any other kind.
    [[nodiscard]] int32_t CanCreateFrom(int32_t kind) const;

    // The format the offered object's picture is fetched in: the icon's metafile picture when
    // the object is shown as an icon; else the class's presentation format when the class is
    // known; else the first of metafile picture, DIB and bitmap that is offered. Attaches to
    // the clipboard's data object when none is attached. False when none of these holds.
    [[nodiscard]] bool GetPresentationFormat(plat::FormatEtc* format);
    // Whether the "Object Descriptor" offered draws the icon aspect.
    bool IsIconAspect() const;
    // The class in the "Object Descriptor"; false without one that reads.
    [[nodiscard]] bool GetObjectClassId(plat::CLSID* classId) const;
    // The data of the format into a medium the caller owns and that has no release object.
    [[nodiscard]] bool GetDataCopy(const plat::FormatEtc& format, plat::StgMedium* medium) const;
    // The offered palette (a GDI object the caller owns); false when none is offered.
    [[nodiscard]] bool GetPalette(plat::gfx::GdiPictureHandle* palette) const;
    // The picture in the given format into medium; optionally also as a "VLSnapShot32" picture
    // (recordedFormat, recorded), its extent in hundredths of a millimetre and the offered
    // palette. On any failure everything got on the way is let go and the outputs cleared.
    [[nodiscard]] bool GetPresentation(const plat::FormatEtc& format, plat::StgMedium* medium, plat::gfx::Size* size,
                                       plat::gfx::GdiPictureHandle* palette, plat::FormatEtc* recordedFormat,
                                       plat::StgMedium* recorded) const;
    // The same, except that a device bitmap asked for is fetched as a DIB (offered as one, or
    // converted from the offered bitmap) and the format becomes that of the DIB.
    [[nodiscard]] bool GetPresentationAsDib(plat::FormatEtc* format, plat::StgMedium* medium, plat::gfx::Size* size,
                                            plat::gfx::GdiPictureHandle* palette, plat::FormatEtc* recordedFormat,
                                            plat::StgMedium* recorded) const;

    uint16_t NativeFormat() const { return native_; }
    uint16_t SnapShotFormat() const { return snapShot_; }
    uint16_t SnapShot32Format() const { return snapShot32_; }
    uint16_t ObjectDescriptorFormat() const { return objectDescriptor_; }
    uint16_t LinkSourceDescriptorFormat() const { return linkSourceDescriptor_; }
    uint16_t EmbedSourceFormat() const { return embedSource_; }
    uint16_t EmbeddedObjectFormat() const { return embeddedObject_; }
    uint16_t LinkSourceFormat() const { return linkSource_; }
    uint16_t ObjectLinkFormat() const { return objectLink_; }
    uint16_t OwnerLinkFormat() const { return ownerLink_; }

private:
    bool Offers(uint32_t format) const;
    // GetPresentation with the picture's fetch (step 3) given.
    template <class Fetch>
    bool FetchPresentation(Fetch fetch, plat::StgMedium* medium, plat::gfx::Size* size, plat::gfx::GdiPictureHandle* palette,
                           plat::FormatEtc* recordedFormat, plat::StgMedium* recorded) const;

    uint16_t native_;
    uint16_t snapShot_;
    uint16_t snapShot32_;
    uint16_t objectDescriptor_;
    uint16_t linkSourceDescriptor_;
    uint16_t embedSource_;
    uint16_t embeddedObject_;
    uint16_t linkSource_;
    uint16_t objectLink_;
    uint16_t ownerLink_;
};

}  // namespace vlk
