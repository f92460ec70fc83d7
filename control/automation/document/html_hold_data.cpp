// The HTML hold data (see html_hold_data.h).

#include "control/automation/document/html_hold_data.h"

#include "control/core/runtime/runtime_library_entries.h"

namespace vlk {

CHtmlHoldData::~CHtmlHoldData() {
    for (HtmlModelBlock& block : blocks_) ClearBlock(block);
}

void CHtmlHoldData::ClearBlock(HtmlModelBlock& block) {
    std::free(block.buffer);
    for (const plat::ModuleWord handle : block.tagData) {
        if (handle != 0) static_cast<void>(rtlib::HteGlobalFreeTagUniqueDataALL(handle));
    }
    block = {};
}

}  // namespace vlk
