/*
 * Keeps one set of start flags for the whole module, with the edit-tool mode collected bit by bit
 * and taken once.
 */
#include "library/startup/start_flags.h"

namespace klib {

StartFlags& TheStartFlags() {
    static StartFlags flags;
    return flags;
}

void ResetStartFlags() { TheStartFlags() = StartFlags{}; }

void SetEditToolMode(uint16_t value) {
    uint16_t& mode = TheStartFlags().editToolMode;
    // Setting 0x01 and then 0x10 leaves 0x11.
    mode = value == 0 ? 0 : static_cast<uint16_t>(mode | value);
}

uint16_t TakeEditToolMode() {
    uint16_t& mode = TheStartFlags().editToolMode;
    const uint16_t taken = mode;
    mode = 0;
    return taken;
}

}  // namespace klib
