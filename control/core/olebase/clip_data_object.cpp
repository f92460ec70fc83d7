/*
 * Looks up the identifiers of the OLE transfer formats once, at construction, and uses them to
 * judge what the attached data could become. CanCreateFrom tests links and embeddings by searching
 * the list of offered formats through Offers, but probes a static picture one format at a time
 * with a full description. The fetching half of the class uses the same registered identifiers.
 */
#include "control/core/olebase/clip_data_object.h"

#include <algorithm>
#include <vector>

#include "control/core/olebase/format_etc.h"

namespace vlk {

// Members are listed in the class's order; the registrations happen in this order.
CClipDataObject::CClipDataObject() {
    native_ = RegisteredFormat(kNativeFormatName);
    objectDescriptor_ = RegisteredFormat(kObjectDescriptorFormatName);
    linkSourceDescriptor_ = RegisteredFormat(kLinkSourceDescriptorFormatName);
    embedSource_ = RegisteredFormat(kEmbedSourceFormatName);
    embeddedObject_ = RegisteredFormat(kEmbeddedObjectFormatName);
    linkSource_ = RegisteredFormat(kLinkSourceFormatName);
    snapShot_ = RegisteredFormat(kSnapShotFormatName);
    snapShot32_ = RegisteredFormat(kSnapShot32FormatName);
    objectLink_ = RegisteredFormat(kObjectLinkFormatName);
    ownerLink_ = RegisteredFormat(kOwnerLinkFormatName);
}

bool CClipDataObject::Offers(uint32_t format) const {
    const std::vector<plat::FormatEtc> formats = Formats();
    // Zero is refused even if an entry in the list carries it, so an identifier of 0 never counts
    // as offered.
    return format != 0 &&
           std::any_of(formats.begin(), formats.end(), [format](const plat::FormatEtc& f) { return f.format == format; });
}

int32_t CClipDataObject::CanCreateFrom(int32_t kind) const {
    switch (kind) {
        case kLink:
            return Offers(linkSourceDescriptor_) && Offers(linkSource_) ? 1 : 0;
        case kEmbedding:
            // The descriptor alone is not enough: one of the two storage formats must come with
            // it.
            return Offers(objectDescriptor_) && (Offers(embeddedObject_) || Offers(embedSource_)) ? 1 : 0;
        case kStaticPicture:
            for (const uint32_t format : {uint32_t{snapShot_}, uint32_t{snapShot32_}, plat::CF_METAFILEPICT, plat::CF_DIB,
                                          plat::CF_BITMAP}) {
                // Each candidate gets a fresh description for the content aspect, and the first
                // one available settles the answer.
                plat::FormatEtc description;
                MakeFormatEtc(&description, format, plat::DVASPECT_CONTENT);
                if (IsDataAvailable(format, &description)) return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace vlk
