// The HTML hold data (see html_hold_data.h).

#include "control/automation/document/html_hold_data.h"

#include "control/core/runtime/runtime_library_entries.h"

namespace vlk {

CHtmlHoldData::~CHtmlHoldData() {
    for (plat::html::HtmlDataBlock& block : blocks_) ClearBlock(block);
}

void CHtmlHoldData::ClearBlock(plat::html::HtmlDataBlock& block) {
    std::free(block.text);
    // A zero entry holds no handle and is skipped.
    for (const uint32_t handle : block.tagData) {
        if (handle != 0) static_cast<void>(rtlib::HteGlobalFreeTagUniqueDataALL(handle));
    }
    // Zeroing the block drops the freed text pointer and handles, so clearing it again would
    // release nothing twice.
    block = {};
}

}  // namespace vlk
