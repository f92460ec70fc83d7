/*
 * Turns a set of flag numbers into the sixteen positional true or false arguments of one display
 * procedure called by name.
 */
#include "library/format/toolbox_refresh.h"

#include <array>

#include "common/macro_args.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

constexpr size_t kFlagCount = 16;

void Refresh(const std::array<bool, kFlagCount>& set) {
    std::array<kelto::CMacroArgSpec, kFlagCount> flags;
    for (size_t i = 0; i < kFlagCount; ++i) flags[i].SetBool(set[i] ? 1 : 0);
    // The position carries the meaning, so the order must stay.
    CallProcedure(u"DISPLAYINFORMATION_CMBBX", nullptr, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5],
                  flags[6], flags[7], flags[8], flags[9], flags[10], flags[11], flags[12], flags[13], flags[14], flags[15]);
}

}  // namespace

void RefreshToolboxInformation(std::initializer_list<size_t> flags) {
    std::array<bool, kFlagCount> set{};
    for (const size_t flag : flags) {
        // Flag 5 lands in element 4; numbers outside 1 to 16 are ignored, and a repeated one
        // changes nothing.
        if (flag >= 1 && flag <= kFlagCount) set[flag - 1] = true;
    }
    Refresh(set);
}

void RefreshAllToolboxInformation() {
    std::array<bool, kFlagCount> set;
    set.fill(true);
    Refresh(set);
}

}  // namespace klib
