#pragma once
// The document's data source: the class library's data source that can also offer an object as
// an OLE embedding ("Embed Source" as a storage, "Object Descriptor" and, for a link, "Link
// Source" and "Link Source Descriptor" on request). The clipboard's data source derives from it.

#include <cstdint>
#include <optional>
#include <string>

#include "control/core/olebase/item_presentation.h"
#include "platform/base/global_block.h"
#include "platform/com/guid.h"
#include "platform/gfx/device_bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/storage/storage.h"
#include "platform/transfer/ole_data_source.h"

namespace vlk {

class CVlClientItem;

class CDocDataSource : public plat::COleDataSource {
public:
    // Registers its seven formats; offers nothing yet.
    CDocDataSource();

    // A new block with the object descriptor of these values (aspect, size, position in 0.01 mm);
    // null when memory runs out.
    [[nodiscard]] static plat::GlobalBlock MakeObjectDescriptorBlock(const plat::CLSID& classId, uint32_t aspect,
                                                                      int32_t width, int32_t height, int32_t x, int32_t y,
                                                                      uint32_t miscStatus, std::u16string_view userType,
                                                                      std::u16string_view sourceName);

    // Offers `storage` as an embedding: "Embed Source" now (the storage itself when `useStorage`,
    // else a copy), "Object Descriptor" on request and, with `link`, "Link Source" (a stream) and
    // "Link Source Descriptor" on request. Position and size, when given, go into the descriptor.
    // False without a storage or when the copy fails.
    [[nodiscard]] bool OfferEmbedding(plat::IStorage* storage, bool useStorage, bool link, const plat::gfx::Point* position,
                                      const plat::gfx::Size* size);

    // Renders a format on request: "Embed Source", "Link Source", the two descriptors, else the
    // presentation. False for a null description or medium, or when rendering fails.
    [[nodiscard]] bool RenderOleData(const plat::FormatEtc* format, plat::StgMedium* medium);
    // The object descriptor of this source's class (miscellaneous status and user type from the
    // class registry, the source of copy from GetSourceOfCopy) into a medium of global memory.
    [[nodiscard]] bool RenderObjectDescriptor(const plat::gfx::Point* position, const plat::gfx::Size* size,
                                              plat::StgMedium* medium);
    // A committed copy of `storage` marked with this source's class (and its native format and
    // user type when it has none) into the medium's storage, or into a new storage on global
    // memory that becomes the medium.
    [[nodiscard]] bool RenderEmbedSource(plat::IStorage* storage, plat::StgMedium* medium);

    // Offers a client item (not owned; it must outlive the offer): unless it is a static
    // picture, a copy of its storage without its picture stream as "Embedded Object"; then its
    // picture: for an item shown as an icon a copy under its own format, else a copy kept here
    // and offered in its format for rendering on request, a "VLSnapShot32" also as
    // "VLSnapShot", and a snapshot also as metafile picture and DIB. False when the item's
    // storage cannot be copied.
    [[nodiscard]] bool SetItem(CVlClientItem* item);
    // The picture kept by SetItem.
    const ItemPresentation& GetStoredPresentation() const { return stored_; }
    // Keeps a copy of the item's presentation (its format without a target device) as the
    // picture rendered on request; a device bitmap's palette, when the item has one, is offered
    // at once as a palette. False when the presentation cannot be copied.
    [[nodiscard]] virtual bool CacheItemPresentation(CVlClientItem* item);
    // Offers the kept picture, held in `offered`, in the other picture forms for rendering on
    // request: a metafile picture and a DIB (each unless it is the form held); unless a device
    // bitmap is held, also a device bitmap and, when a palette is kept (the offered item's,
    // copied on first use) or the screen has 1 to 15 bits a pixel, a palette.
    void OfferPictureFormats(uint32_t offered);

    // The source's class identifier; none in the base.
    [[nodiscard]] virtual bool GetClassId(plat::CLSID* classId);
    // The clipboard format written into an embedding's storage; the base leaves it as it is and
    // reports success.
    [[nodiscard]] virtual bool GetNativeFormat(uint32_t* format);
    // The class registry's full user type of the class identifier; false without either.
    [[nodiscard]] virtual bool GetUserType(std::u16string* userType);
    // The name of the source of the copy (empty: none); none in the base.
    [[nodiscard]] virtual bool GetSourceOfCopy(std::u16string* name);
    // The name of the contents stream: "Contents".
    virtual void GetContentsName(std::u16string* name);
    // The object "Link Source" saves (its moniker); none in the base: the output is cleared and
    // the answer false.
    [[nodiscard]] virtual bool GetSaveObject(plat::ComPtr<plat::IMoniker>* object);
    // Saves GetSaveObject's object, then this source's class identifier, into the medium's
    // stream, or into a new stream in memory that becomes the medium {stream, no release
    // object}. False without an object or class identifier, or when a write fails (a stream made
    // here is then let go).
    [[nodiscard]] bool SaveObjectToStream(plat::StgMedium* medium);

protected:
    ~CDocDataSource() override;

    bool OnRenderData(const plat::FormatEtc& format, plat::StgMedium* medium) override;
    // The kept picture in the format asked for: the snapshot formats only from a snapshot; a
    // metafile picture, DIB or device bitmap from any picture; a palette (RenderPalette). False
    // when the picture cannot be given in that format.
    [[nodiscard]] virtual bool RenderPresentation(const plat::FormatEtc& format, plat::StgMedium* medium);

    // The palette of the kept picture: a copy of the palette kept with it, else the one of its
    // DIB (snapshots and DIBs), of its enhanced metafile or the one its metafile picture
    // selects, else the screen's default palette; false when there is none.
    [[nodiscard]] bool RenderPalette(plat::StgMedium* medium) const;

    uint16_t EmbeddedObjectFormat() const { return embeddedObject_; }
    uint16_t ObjectDescriptorFormat() const { return objectDescriptor_; }
    uint16_t EmbedSourceFormat() const { return embedSource_; }
    uint16_t LinkSourceFormat() const { return linkSource_; }
    uint16_t LinkSourceDescriptorFormat() const { return linkSourceDescriptor_; }
    uint16_t SnapShotFormat() const { return snapShot_; }
    uint16_t SnapShot32Format() const { return snapShot32_; }

private:
    uint16_t embeddedObject_;
    uint16_t objectDescriptor_;
    uint16_t embedSource_;
    uint16_t linkSource_;
    uint16_t linkSourceDescriptor_;
    uint16_t snapShot_;
    uint16_t snapShot32_;
    plat::ComPtr<plat::IStorage> offeredStorage_;
    std::optional<plat::gfx::Point> position_;
    std::optional<plat::gfx::Size> size_;
    CVlClientItem* item_ = nullptr;
    ItemPresentation stored_;
    plat::gfx::GdiPictureHandle storedPalette_ = 0;  // owned
};

}  // namespace vlk
