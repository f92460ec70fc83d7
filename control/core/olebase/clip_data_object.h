#pragma once
// The data object through which the control receives data from the clipboard or a drop: it knows
// the OLE transfer formats and tells whether the data can become a linked item, an embedded item
// or a static picture.

#include <cstdint>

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
