// The converter's copies of files on slow media, with the progress meter: in before a load,
// back after a save.

#include "control/fileio/copy_meter.h"
#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/doc_file_owner.h"

namespace vlk {

namespace {

plat::win::WindowHandle OwnerWindow(IDocFileOwner* owner) {
    return owner != nullptr ? static_cast<plat::win::WindowHandle>(owner->TopLevelWindow()) : 0;
}

}  // namespace

uint16_t CDocConverterBase::CopyInWithMeter(int32_t file) {
    const bool plain = fileObject_ != nullptr && (fileObject_->OptionBits() & doc_file_option::kSlowMediaCopy) != 0;
    return CopyWithMeter(plat::TheMediaCopier(), OwnerWindow(document_), file, plat::CopyDirection::kIn,
                         plain ? kCopyInFlagsPlain : kCopyInFlagsDefault);
}

uint16_t CDocConverterBase::CopyBackWithMeter(int32_t storage) {
    return CopyWithMeter(plat::TheMediaCopier(), OwnerWindow(document_), storage, plat::CopyDirection::kBack,
                         kCopyBackMode);
}

}  // namespace vlk
