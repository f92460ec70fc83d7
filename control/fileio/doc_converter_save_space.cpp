// The checks of a save between preparing its target and moving its content: the free capacity
// of the target's location, the rules of the fast save and the busy bit that a fast save sets.

#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_file_owner.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"

namespace vlk {

namespace {

namespace fr = file_result;

// The busy bit of the document object while a fast save keeps its file.
constexpr uint32_t kFastSaveBusyBit = 0x20;

// Saves whose target is made elsewhere or is the kept storage itself need no room check.
bool SkipsRoomCheck(int32_t requestedCode, uint32_t saveFlags) {
    return requestedCode == format_code::kIndexFile || requestedCode == format_code::kStyleFile ||
           saveFlags == save_flag::kIntoKeptStorage;
}

}  // namespace

uint16_t CDocConverterBase::ReadTargetLocation(int32_t file) {
    // Written back into the kept file: the location of the kept storage's file.
    return MapLibraryResult(library_.GetLocation(file != plat::kNoHandle ? file : keptStorage_, location_));
}

uint16_t CDocConverterBase::CheckRoomAndFastSave() {
    if (document_ != nullptr && !SkipsRoomCheck(requestedSaveCode_, saveFlags_) &&
        !document_->HasRoomFor(requestedSaveCode_, saveFlags_, location_.freeCapacity)) {
        return fr::kNoCapacity;
    }
    const uint32_t mode = saveFlags_ & save_flag::kModeMask;
    const bool notKeptCopy = (saveFlags_ & (save_flag::kTemplateTarget | save_flag::kCopyOrFootnote)) != 0;
    if ((mode == 0 && notKeptCopy) || mode == save_flag::kModeRange) saveFlags_ &= ~save_flag::kFast;
    if ((saveFlags_ & save_flag::kFast) != 0 && document_ != nullptr) document_->AddBusyBits(kFastSaveBusyBit);
    return fr::kOk;
}

}  // namespace vlk
